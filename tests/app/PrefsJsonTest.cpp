#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/TestWorld.h"

using pbtest::TestWorld;

// prefs dump and the state file show every stored key with its type, and say
// when the game does not know a key or holds it as another type.
TEST(PrefsJson, MarksKeysTheGameWouldNotReadBack) {
    auto store = TestWorld::storeWith({{"Coins", 250},
                                       {"coins", 3},
                                       {"Sound", std::string("ON")},
                                       {"currentLevel", std::string("7")},
                                       {"2C1value", 0.5f}});
    nlohmann::json j = pb::Game::prefsJson(*store);
    struct Case {
        const char* key;
        nlohmann::json want;
    };
    for (const Case& c :
         {Case{"Coins", {{"type", "int"}, {"value", 250}}},
          Case{"Sound", {{"type", "string"}, {"value", "ON"}}},
          Case{"2C1value", {{"type", "float"}, {"value", 0.5f}}},
          Case{"coins", {{"type", "int"}, {"value", 3}, {"unknown", true}}},
          Case{"currentLevel", {{"type", "string"}, {"value", "7"}, {"listedType", "int"}}}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(j[c.key], c.want);
    }
    EXPECT_EQ(j.size(), 5u);
}
