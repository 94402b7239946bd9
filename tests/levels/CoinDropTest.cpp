// The energy coin: its fall, its life on the ground and its pull to the bus.

#include <gtest/gtest.h>

#include "abilities/sputnikCount.h"
#include "levels/CoinDrop.h"
#include "platform/engine/Engine.h"
#include "support/TestWorld.h"

using pb::CoinDrop;
using pb::SceneObject;
using pb::sputnikCount;
using pbtest::TestWorld;

namespace {

std::unique_ptr<TestWorld> quietBattle() {
    auto w = std::make_unique<TestWorld>(
        TestWorld::battle({{"currentMode", std::string("Campaign")}, {"currentLevel", 5}}));
    if (SceneObject* o = w->scene().find("RUSHController")) o->setActive(false);
    w->step(0.1);
    return w;
}

}  // namespace

// A coin far from the bus falls to its height, lies there and vanishes 10 s
// after it landed; it gives no energy.
TEST(CoinDrop, ACoinNeverPickedUpVanishesTenSecondsAfterItLands) {
    auto w = quietBattle();
    int before = sputnikCount::count;
    SceneObject* spawned = w->engine().templates().spawn("EnergyCoin", {-17, 2.5f, 0});
    ASSERT_NE(spawned, nullptr);
    pb::ObjectRef coin = spawned;
    w->frames(1);
    auto* drop = coin->get<CoinDrop>();
    float fall = (2.5f - drop->y) / drop->speed;
    w->step(fall - 0.1);
    ASSERT_TRUE(coin);
    EXPECT_GT(coin->transform().position().y, drop->y);
    w->step(0.2);  // landed
    EXPECT_LE(coin->transform().position().y, drop->y);
    w->step(9.7);
    EXPECT_TRUE(coin);
    w->step(0.4);
    EXPECT_FALSE(coin);
    EXPECT_EQ(sputnikCount::count, before);
    EXPECT_EQ(CoinDrop::coinsCollected, 0);
}

// A coin that falls within 2.3 of the bus is pulled to it before it lands,
// and touching the bus it gives one unit of energy; one just farther away
// only falls.
TEST(CoinDrop, ACoinNearTheBusIsPulledInBeforeItLands) {
    auto w = quietBattle();
    sputnikCount::count = 3;
    SceneObject& bus = w->tagged("BUS");
    pb::Vec3 at = bus.transform().position();
    pb::ObjectRef far = w->engine().templates().spawn("EnergyCoin", {at.x + 2.6f, at.y + 0.5f, 0});
    pb::ObjectRef near = w->engine().templates().spawn("EnergyCoin", {at.x, at.y + 2.1f, 0});
    w->frames(1);
    ASSERT_TRUE(near);
    float landAt = near->get<CoinDrop>()->y;
    ASSERT_GT(near->transform().position().y, landAt + 2);
    w->step(0.5);
    EXPECT_FALSE(near);
    EXPECT_EQ(sputnikCount::count, 4);
    EXPECT_EQ(CoinDrop::coinsCollected, 1);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->transform().position().x, at.x + 2.6f, 0.01f);
}
