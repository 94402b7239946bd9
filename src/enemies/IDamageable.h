#pragma once

namespace pb {

// What enemies can hit: the schools and the defence boxes. Enemies look for it
// on the object of a collider their reach touches and hit it only while it can
// be damaged.
class IDamageable {
  public:
    virtual ~IDamageable() = default;
    virtual bool CanBeDamaged() const = 0;
    virtual void setCanBeDamaged(bool can) = 0;
    virtual void takeDamage(float amount) = 0;
};

}  // namespace pb
