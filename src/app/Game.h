#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace pb {

// The whole game put together: the engine with its systems, the preference
// store, the content, and the start-up steps. main() and the test world both
// build one, so tests drive exactly what players run.
class Game {
  public:
    // A given store is used as it is (tests pass a memory store); otherwise the
    // store file lives in the data folder.
    explicit Game(Options options, std::unique_ptr<PreferenceStore> store = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *engine_; }
    PreferenceStore& store() { return *store_; }
    const Options& options() const { return options_; }

    // Runs until the frame limit or a quit; returns the exit status.
    int run();

    // The --state summary: scene, frames, time, prefs and what the game's
    // parts add under "battle" and elsewhere.
    nlohmann::json state() const;
    bool writeState(const std::string& path) const;
    using StateWriter = std::function<void(nlohmann::json&)>;
    void addStateWriter(StateWriter writer) { stateWriters_.push_back(std::move(writer)); }

    static std::string defaultDataDir();
    static std::string storePath(const std::string& dataDir);
    // The stored values by key, with their types; text that is not UTF-8 has
    // its bad bytes replaced, so any writer can write the tree.
    static nlohmann::json prefsJson(const PreferenceStore& store);
    // JSON text of a tree, with bytes that are not UTF-8 replaced (never throws).
    static std::string jsonText(const nlohmann::json& j, int indent = -1);

  private:
    void addSystems();
    void applySets();

    Options options_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Engine> engine_;
    std::vector<StateWriter> stateWriters_;
};

}  // namespace pb
