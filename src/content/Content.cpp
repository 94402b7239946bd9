#include "content/Content.h"

#include "content/AudioContent.h"
#include "platform/engine/Engine.h"

namespace pb {

void registerContent(Engine& engine) {
    // An empty world that headless runs can step while the real scenes are built.
    engine.scenes().add("Empty", [](Scene& s) { placeAudioManager(s); });
}

std::string defaultSceneName() {
    return "Empty";
}

}  // namespace pb
