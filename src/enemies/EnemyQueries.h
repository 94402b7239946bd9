#pragma once

namespace pb {

class SceneObject;

// The centre point (the body box) of the enemy whose logic object this is,
// or nullptr when that enemy is dead or there is none.
SceneObject* aliveEnemyCentre(SceneObject& logic);

}  // namespace pb
