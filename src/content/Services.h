#pragma once

namespace pb {

class Scene;

// Places the managers that live for the whole run (sound with its catalogue,
// the game service, ranks) in a scene. Every scene places them, so that any
// scene can be the first; the first of each stays and the copies go.
void placeServices(Scene& scene);

}  // namespace pb
