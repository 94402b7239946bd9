/*
 * Reads assets by relative name, by absolute path and through overlays, and checks both the bytes
 * and the wording of the errors. Overlays are shared by the whole process, so the test that sets
 * them also clears them and then reads the real files again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/Paths.h"

namespace {

namespace fs = std::filesystem;

// The tests run from <build>/tests/, below the baked assets.
TEST(ReadAsset, GivesTheBytesOfAnAssetOrWhyThereAreNone) {
    pb::AssetText layers = pb::readAsset("data/physics-layers.json");
    ASSERT_TRUE(layers) << layers.error;
    EXPECT_NE(layers.bytes->find("\"layers\""), std::string::npos);
    EXPECT_TRUE(layers.error.empty());

    pb::AssetText missing = pb::readAsset("data/no-such-file.json");
    EXPECT_FALSE(missing);
    // rfind with position 0 tests for a prefix; the reason after the bracket is left open.
    EXPECT_EQ(missing.error.rfind("data/no-such-file.json cannot be read (", 0), 0u)
        << missing.error;

    pb::AssetText folder = pb::readAsset("data");
    EXPECT_FALSE(folder);
    EXPECT_EQ(folder.error, "data cannot be read (it is a folder)");
}

TEST(ReadAsset, AnAbsolutePathIsReadFromTheDisk) {
    fs::path file = fs::temp_directory_path() / "parabus-read-asset.txt";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The stream closes with the statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << std::string("a\0b", 3);
    pb::AssetText text = pb::readAsset(file.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text.bytes, std::string("a\0b", 3));
    fs::remove(file);
}

// What tests serve in place of an asset, or as missing, until cleared; each
// change moves the generation that keepers of parsed assets watch.
TEST(ReadAsset, AnOverlayStandsInForTheAssetUntilCleared) {
    uint64_t before = pb::assetGeneration();
    pb::overlayAsset("data/physics-layers.json", std::string("{}"));
    // No value means that the asset counts as missing, although the file exists.
    pb::overlayAsset("data/levels.csv", std::nullopt);
    EXPECT_GT(pb::assetGeneration(), before);
    EXPECT_EQ(pb::readAsset("data/physics-layers.json").bytes, "{}");
    // A doubled slash has to reach the same overlay as the plain name.
    EXPECT_EQ(pb::readAsset("data//physics-layers.json").bytes, "{}");
    pb::AssetText gone = pb::readAsset("data/levels.csv");
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.error, "data/levels.csv cannot be read (no such file)");
    EXPECT_TRUE(pb::readAsset("localisation.csv"));

    uint64_t set = pb::assetGeneration();
    pb::clearAssetOverlays();
    EXPECT_GT(pb::assetGeneration(), set);
    EXPECT_NE(pb::readAsset("data/physics-layers.json").bytes, "{}");
    EXPECT_TRUE(pb::readAsset("data/levels.csv"));
}

}  // namespace
