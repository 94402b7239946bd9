#pragma once

namespace pb {

class SceneObject;
struct Pointer;

// Calls the pointer hooks of every live, enabled component of one object.
// The list is copied first, so a hook may add or destroy components.
class PointerHooks {
  public:
    static void down(SceneObject& object, const Pointer& pointer);
    static void up(SceneObject& object, const Pointer& pointer);
    static void releasedAsButton(SceneObject& object);
};

}  // namespace pb
