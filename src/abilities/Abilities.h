#pragma once

#include <string>

namespace pb {

// The three ability slots every bus has. What each does depends on the bus.
enum class Abilities { Defense = 0, Protect = 1, Attack = 2 };

inline const char* abilityName(Abilities a) {
    switch (a) {
        case Abilities::Defense:
            return "Defense";
        case Abilities::Protect:
            return "Protect";
        case Abilities::Attack:
            return "Attack";
    }
    return "?";
}

}  // namespace pb
