/*
 * Builds small folder trees on disk and checks which asset folder findAssetDir picks for a program
 * started in each of them. A table of layouts drives the test: for each row a fresh Tree creates
 * the marked and unmarked folders, the search runs from the program's folder, and the answer and
 * the log are compared with the row. A failed search has to return an empty string and log exactly
 * one line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree of folders and asset markers, removed afterwards.
class Tree {
  public:
    // The process id keeps test programs that run at the same time out of each other's tree.
    Tree() : root_(fs::temp_directory_path() / ("parabus-paths-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
    }
    ~Tree() { fs::remove_all(root_); }
    fs::path folder(const std::string& rel) const {
        fs::create_directories(root_ / rel);
        return root_ / rel;
    }
    fs::path assets(const std::string& rel) const {
        fs::path dir = folder(rel);
        // The temporary stream closes at the end of the statement, so the marker is on disk before
        // the folder is returned.
        std::ofstream(dir / ".parabus-assets").put('\n');
        return dir;
    }

  private:
    fs::path root_;
};

struct Layout {
    const char* what;
    // The rows hold bare pointers, some of them into the strings bin, games, binShare and
    // gamesShare, which therefore have to outlive the table.
    std::vector<const char*> assetFolders;  // folders holding the marker
    std::vector<const char*> plainFolders;  // folders without it
    const char* program;                    // the program's folder
    const char* found;                      // the answer, "" for none
};

TEST(FindAssetDir, EachLayoutFindsItsOwnAssetsOnly) {
    const auto installed = pb::installedLayouts();
    ASSERT_EQ(installed.size(), 2u);
    auto under = [](const pb::InstalledLayout& l) {
        // Resolves the way up and down again: a program folder "bin" with assets "../share/x"
        // would give "usr/share/x".
        return (fs::path("usr") / l.programFolder / l.assets).lexically_normal().string();
    };
    const std::string bin = "usr/" + std::string(installed[0].programFolder);
    const std::string games = "usr/" + std::string(installed[1].programFolder);
    const std::string binShare = under(installed[0]), gamesShare = under(installed[1]);
    const std::vector<Layout> layouts = {
        {"the game in the build folder", {"build/assets"}, {}, "build", "build/assets"},
        {"a test three folders below it", {"build/assets"}, {}, "build/tests/a/b", "build/assets"},
        {"four folders below is too far", {"build/assets"}, {}, "build/tests/a/b/c", ""},
        {"an assets folder without the marker", {}, {"build/assets"}, "build", ""},
        {"an installed program", {binShare.c_str()}, {}, bin.c_str(), binShare.c_str()},
        {"the Debian package's program",
         {gamesShare.c_str()},
         {},
         games.c_str(),
         gamesShare.c_str()},
        // Installed inside a build folder (cmake --install --prefix build/stage): the
        // build's own assets above must not stand in for a missing installation.
        {"an installation without its assets", {"build/assets"}, {}, "build/stage/bin", ""},
        {"an installed program beside build assets",
         {"usr/bin/assets", "usr/assets"},
         {},
         bin.c_str(),
         ""},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        Tree tree;
        for (const char* f : l.assetFolders)
            tree.assets(f);
        for (const char* f : l.plainFolders)
            tree.folder(f);
        pb::LogCapture log;
        std::string found = pb::findAssetDir(tree.folder(l.program).string() + "/");
        if (*l.found) {
            // folder() creates what it names, so it is called for the expected answer only after
            // the search has run.
            EXPECT_EQ(fs::path(found), tree.folder(l.found).lexically_normal());
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(found, "");
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.countPrefix("The asset folder cannot be found"), 1);
        }
    }
}

}  // namespace
