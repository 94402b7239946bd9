/*
 * Turns the command line into an exit status. A parse error goes to standard error and returns 2,
 * while the help, version and preference-dump commands print to standard output and return 0
 * before a Game is built. Otherwise the parsed options go to the Game, whose run result becomes
 * the status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "BuildVersion.h"  // made by the build: the project's version and git commit
#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pb::ParseResult parsed = pb::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "parabus: %s\n", parsed.error.c_str());
        return 2;
    }
    const pb::Options& o = parsed.options;
    if (o.command == pb::Options::Command::Help) {
        std::fputs(pb::usageText().c_str(), stdout);
        return 0;
    }
    if (o.command == pb::Options::Command::Version) {
        // An empty commit string starts with its terminating null, so the version then prints
        // without the bracketed part.
        if (*PARABUS_GIT_COMMIT)
            std::printf("parabus %s (git %s)\n", PARABUS_VERSION, PARABUS_GIT_COMMIT);
        else
            std::printf("parabus %s\n", PARABUS_VERSION);
        return 0;
    }
    if (o.command == pb::Options::Command::PrefsDump) {
        std::string dir = o.dataDir.empty() ? pb::Game::defaultDataDir() : o.dataDir;
        auto store = pb::PreferenceStore::openFile(pb::Game::storePath(dir));
        std::printf("%s\n", pb::Game::prefsJson(*store).dump(2).c_str());
        return 0;
    }
    pb::Game game(o);
    return game.run();
}
