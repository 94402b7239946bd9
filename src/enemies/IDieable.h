#pragma once

namespace pb {

// What weapons and abilities can kill. They look for it on the object of a
// collider they touch, skip it when it is already dead, and call Die.
class IDieable {
  public:
    virtual ~IDieable() = default;
    // Impact: thrown by an explosion; Blood: bleeds; Stamp: leaves a mark.
    virtual void Die(bool Impact, bool Blood, bool Stamp) = 0;
    virtual bool IsDead() const = 0;
    virtual void setIsDead(bool dead) = 0;
};

}  // namespace pb
