/*
 * Creates the AudioManager object and lists each entry of the current audio system's sound
 * catalogue in it; without a current system nothing is added to the list.
 */
#include "content/AudioContent.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "services/AudioManager.h"

namespace pb {

void placeAudioManager(Scene& scene) {
    SceneObject& o = scene.create("AudioManager");
    auto& manager = o.add<AudioManager>();
    if (AudioSystem* audio = AudioSystem::current())
        for (const auto& e : audio->bank().catalogue().entries())
            manager.sounds.push_back({e.name, e.name, e.volume, e.loop, e.isMusic, {}});
}

}  // namespace pb
