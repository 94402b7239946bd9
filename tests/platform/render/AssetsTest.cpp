/*
 * Checks how the asset directory is found: by searching for a marker file, or from an environment
 * variable that takes precedence. Each test resets the stored result after changing the variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Assets.h"

namespace {

namespace fs = std::filesystem;

// The tests run from <build>/tests/; the build puts the assets in
// <build>/assets with the marker file.
TEST(AssetDir, FoundAboveTheProgramByItsMarker) {
    unsetenv("PARABUS_ASSETS");
    pb::resetAssetDir();
    const std::string& dir = pb::assetDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(fs::path(dir).filename(), "assets");
    EXPECT_TRUE(fs::exists(fs::path(dir) / ".parabus-assets"));
    EXPECT_EQ(pb::assetPath("art/ui/panel.png"), (fs::path(dir) / "art/ui/panel.png").string());
}

TEST(AssetDir, TheVariableOverridesTheSearch) {
    fs::path other = fs::temp_directory_path() / "parabus-other-assets";
    // This directory has no marker file, so the variable's value must be accepted without one.
    fs::create_directories(other);
    setenv("PARABUS_ASSETS", other.c_str(), 1);
    pb::resetAssetDir();
    EXPECT_EQ(pb::assetDir(), other.lexically_normal().string());
    unsetenv("PARABUS_ASSETS");
    pb::resetAssetDir();
    fs::remove_all(other);
}

}  // namespace
