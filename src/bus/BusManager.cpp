/*
 * Keeps a single manager alive across scene loads and turns a bus index into a template name, then
 * into a spawned object; an index outside the array is logged and ends in a null spawn.
 */
#include "bus/BusManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "prefs/PrefKeys.h"

namespace pb {

void BusManager::onCreate() {
    if (instance && instance != this) {
        // The first manager stays; the copy a later scene load brings goes.
        scene().destroy(&object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void BusManager::onDestroy() {
    // A rejected copy is destroyed while instance still points at the first manager, so the
    // pointer is cleared by its owner alone.
    if (instance == this) instance = nullptr;
}

const std::string& BusManager::getBusByIndex(int index) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(playerBuses.size())) {
        Log::error("No bus template with index " + std::to_string(index));
        return none;
    }
    return playerBuses[static_cast<size_t>(index)];
}

const std::string& BusManager::getCurrentBus() const {
    return getBusByIndex(keys::currentModel.get());
}

SceneObject* BusManager::spawnBus(int index, Vec3 position, SceneObject* parent) {
    const std::string& name = getBusByIndex(index);
    if (name.empty()) return nullptr;
    return engine().templates().spawn(name, position, {}, parent);
}

}  // namespace pb
