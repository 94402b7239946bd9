#pragma once

#include <memory>
#include <string>
#include <vector>

#include <stdexcept>
#include "app/Game.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"

namespace pbtest {

// The headless game as tests drive it: the real set-up with a memory store,
// a fixed seed, no window and no audio device. Preference values given here
// are written after the first-run check, like --set.
class TestWorld {
  public:
    struct Config {
        // "Empty" holds only the run-long services; "Scene" is the battle.
        std::string scene = "Empty";
        uint64_t seed = 1;
        std::vector<pb::Options::Set> sets;
        std::string lang = "en";
        bool offline = false;
        // How every advert ends: "" (the card decides), "finished", "skipped", "failed".
        std::string adResult;
        bool haptics = false;
        // A store to start from (an "existing installation"); empty: a fresh one.
        std::shared_ptr<pb::PreferenceStore> store;
        // The screen in pixels, as --window gives it; 0: the default 1280 x 720.
        int windowW = 0, windowH = 0;
    };

    TestWorld() : TestWorld(Config{}) {}
    // The battle scene with these values stored (after the first-run check).
    static Config battle(std::vector<pb::Options::Set> sets, bool offline = false) {
        Config c;
        c.scene = "Scene";
        c.sets = std::move(sets);
        c.offline = offline;
        return c;
    }
    explicit TestWorld(Config config);
    // A memory store holding these values, for Config::store.
    static std::shared_ptr<pb::PreferenceStore> storeWith(
        const std::vector<pb::Options::Set>& values);
    ~TestWorld();

    pb::Game& game() { return *game_; }
    pb::Engine& engine() { return game_->engine(); }
    pb::Scene& scene() { return engine().scene(); }
    pb::PreferenceStore& prefs() { return game_->store(); }
    pb::LogCapture& log() { return *log_; }

    // Input, as a player gives it (applied at the next frame).
    pb::InputSystem& input();
    void setStick(pb::Vec2 value);  // (0, 0) lets go
    void holdFire(bool held);
    void click(const std::string& control);

    // The first active object with the tag, and a component on it; the test
    // fails when it is missing.
    pb::SceneObject& tagged(const std::string& tag);
    template <class T>
    T& on(const std::string& tag) {
        T* c = tagged(tag).get<T>();
        if (!c) throw std::runtime_error("no such component on the object tagged " + tag);
        return *c;
    }

    // Runs whole frames of 1/60 s until `seconds` of real time have passed.
    void step(double seconds);
    void frames(uint64_t n);

  private:
    static void apply(pb::PreferenceStore& store, const pb::Options::Set& s);
    std::unique_ptr<pb::LogCapture> log_;
    std::unique_ptr<pb::Game> game_;
};

}  // namespace pbtest
