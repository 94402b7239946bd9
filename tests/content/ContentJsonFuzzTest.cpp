#include <gtest/gtest.h>

#include "content/ContentWorld.h"
#include "platform/render/Layout.h"
#include "support/Fuzz.h"

namespace {

using pbtest::AssetOverlay;
using pbtest::ContentWorld;

// No one damaged file says more than this many things about itself: each
// value is reported once per reading, and a file is read once per engine.
constexpr size_t kMostLines = 48;

// Builds and plays the battle with `asset` replaced by a mutation of the
// shipped file, `cases` times: no crash, poses stay finite, and what is said
// about the file is a bounded number of single lines that name it.
void fuzz(const std::string& asset, int cases, uint64_t seed) {
    const std::string original = pbtest::shipped(asset);
    pbtest::Mutator m(seed);
    for (int i = 0; i < cases; ++i) {
        std::string mutated = m.mutate(original);
        AssetOverlay overlay(asset, mutated);
        ContentWorld w;
        w.exercise();
        std::string where;
        ASSERT_TRUE(pbtest::posesAreFinite(w.scene(), &where))
            << asset << " case " << i << ": " << where << " left the world";
        EXPECT_EQ(w.world().engine().scenes().current(), "Scene") << asset << " case " << i;
        std::vector<std::string> lines = w.linesNaming(asset);
        EXPECT_LE(lines.size(), kMostLines) << asset << " case " << i;
        for (const std::string& line : lines)
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST(ContentJsonFuzz, Enemies) {
    fuzz("data/enemies.json", pbtest::fuzzCases(20), 11);
}

TEST(ContentJsonFuzz, Buses) {
    fuzz("data/buses.json", pbtest::fuzzCases(20), 12);
}

TEST(ContentJsonFuzz, Weapons) {
    fuzz("data/weapons.json", pbtest::fuzzCases(20), 13);
}

TEST(ContentJsonFuzz, Schools) {
    fuzz("data/schools.json", pbtest::fuzzCases(20), 14);
}

TEST(ContentJsonFuzz, PhysicsLayers) {
    fuzz("data/physics-layers.json", pbtest::fuzzCases(20), 15);
}

TEST(ContentJsonFuzz, Particles) {
    fuzz("data/particles.json", pbtest::fuzzCases(20), 16);
}

// Every layout in turn, the battle's and the characters'.
TEST(ContentJsonFuzz, Layouts) {
    std::vector<std::string> layouts = pb::Layout::available();
    ASSERT_FALSE(layouts.empty());
    int cases = pbtest::fuzzCases(static_cast<int>(layouts.size()));
    for (int i = 0; i < cases; ++i) {
        const std::string& name = layouts[static_cast<size_t>(i) % layouts.size()];
        fuzz("data/layouts/" + name + ".json", 1, 100 + static_cast<uint64_t>(i));
    }
}

}  // namespace
