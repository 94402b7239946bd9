/*
 * Builds one headless game from a Config and drives it in fixed frames. The constructor starts the
 * log capture, turns the Config into pb::Options, fills a memory store and hands both to pb::Game;
 * the input and lookup helpers then work on that game's engine. The device overrides are static
 * and outlive a game, so the destructor resets them for the next test.
 */
#include "support/TestWorld.h"

#include <cmath>

#include "platform/device/Device.h"
#include "platform/engine/Loop.h"

namespace pbtest {

TestWorld::TestWorld(Config config) : log_(std::make_unique<pb::LogCapture>()) {
    pb::Options o;
    o.headless = true;
    o.seed = config.seed;
    o.scene = config.scene;
    o.sets = config.sets;
    o.lang = config.lang;
    o.offline = config.offline;
    o.adResult = config.adResult;
    o.windowW = config.windowW;
    o.windowH = config.windowH;
    pb::Device::setHapticsOverride(config.haptics);
    std::unique_ptr<pb::PreferenceStore> store = pb::PreferenceStore::openMemory();
    // Copied entry by entry into a new store, so the game writes to its own and the caller's can
    // seed several worlds.
    if (config.store)
        for (const auto& e : config.store->entries())
            apply(*store, {e.key, e.value});
    game_ = std::make_unique<pb::Game>(o, std::move(store));
}

void TestWorld::apply(pb::PreferenceStore& store, const pb::Options::Set& s) {
    if (auto* i = std::get_if<int>(&s.value))
        store.setInt(s.key, *i);
    else if (auto* f = std::get_if<float>(&s.value))
        store.setFloat(s.key, *f);
    else
        store.setString(s.key, std::get<std::string>(s.value));
}

std::shared_ptr<pb::PreferenceStore> TestWorld::storeWith(
    const std::vector<pb::Options::Set>& values) {
    std::shared_ptr<pb::PreferenceStore> store = pb::PreferenceStore::openMemory();
    for (const auto& s : values)
        apply(*store, s);
    return store;
}

TestWorld::~TestWorld() {
    // The game goes first, so that the capture is still there for what it logs while closing.
    game_.reset();
    log_.reset();
    pb::Device::setHapticsOverride(std::nullopt);
    pb::Device::setLanguageOverride(std::nullopt);
    pb::Device::setOfflineOverride(false);
}

void TestWorld::step(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.45 gives 27 frames and 0.32 gives 19 (from 19.2).
    frames(static_cast<uint64_t>(std::llround(seconds / pb::Loop::kFixedFrame)));
}

void TestWorld::frames(uint64_t n) {
    pb::Loop::runFixed(engine(), n);
}

pb::InputSystem& TestWorld::input() {
    auto* in = engine().system<pb::InputSystem>();
    if (!in) throw std::runtime_error("the game has no input system");
    return *in;
}

void TestWorld::setStick(pb::Vec2 value) {
    input().setStick(value);
}

void TestWorld::holdFire(bool held) {
    if (held)
        input().press("Fire");
    else
        input().release("Fire");
}

void TestWorld::click(const std::string& control) {
    input().click(control);
}

pb::SceneObject& TestWorld::tagged(const std::string& tag) {
    pb::SceneObject* o = scene().findWithTag(tag);
    if (!o) throw std::runtime_error("no active object tagged " + tag);
    return *o;
}

}  // namespace pbtest
