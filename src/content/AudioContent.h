#pragma once

namespace pb {

class Scene;

// Places the sound manager with the whole catalogue in a scene. Every scene
// places one; the first ever made stays and the copies remove themselves.
void placeAudioManager(Scene& scene);

}  // namespace pb
