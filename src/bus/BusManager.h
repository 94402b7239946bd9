#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "prefs/PrefKeys.h"
#include "state/IBusSpawner.h"

namespace pb {

class SceneObject;

// Holds the five bus templates, indexed by bus index, for the battle set-up.
// One instance survives scene loads.
class BusManager : public Component, public IBusSpawner {
  public:
    static constexpr int kBusCount = keys::kBuses;
    std::array<std::string, kBusCount> playerBuses;  // template names
    static inline BusManager* instance = nullptr;

    void onCreate() override;
    void onDestroy() override;

    const std::string& getBusByIndex(int index) const;
    const std::string& getCurrentBus() const;
    SceneObject* spawnBus(int index, Vec3 position, SceneObject* parent) override;
};

}  // namespace pb
