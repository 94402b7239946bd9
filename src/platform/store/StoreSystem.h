#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/store/PreferenceStore.h"

namespace pb {

// Commits the frame's preference writes at the end of every frame; at every
// scene load and on quit or suspend it also brings the last good copy up to
// date, so a damaged file costs at most the play since the last scene.
class StoreSystem : public EngineSystem {
  public:
    explicit StoreSystem(PreferenceStore& store) : store_(store) {}
    void endFrame(Engine&) override { store_.commit(); }
    void sceneLoaded(Engine&) override { store_.refreshCopy(); }
    void suspend(Engine&) override { store_.refreshCopy(); }

  private:
    PreferenceStore& store_;
};

}  // namespace pb
