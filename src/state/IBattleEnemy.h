#pragma once

namespace pb {

class SceneObject;

// An enemy as the end of a battle sees it (enemies/Enemy implements it, on
// the enemy's logic object): when the player loses, every enemy left cheers;
// at the end of a deathmatch run the camera turns to one that still lives.
class IBattleEnemy {
  public:
    virtual ~IBattleEnemy() = default;
    // Stops for good and plays the victory animation.
    virtual void winAnimation() = 0;
    // The enemy's centre object while it lives; nullptr once it is dead.
    virtual SceneObject* aliveCentre() const = 0;
};

}  // namespace pb
