#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/store/PreferenceStore.h"

namespace pb {

// Commits the frame's preference writes at the end of every frame, and on
// quit or suspend.
class StoreSystem : public EngineSystem {
  public:
    explicit StoreSystem(PreferenceStore& store) : store_(store) {}
    void endFrame(Engine&) override { store_.commit(); }
    void suspend(Engine&) override { store_.commit(); }

  private:
    PreferenceStore& store_;
};

}  // namespace pb
