#pragma once

#include <cstdio>
#include <string>

namespace pb {

// A number as the game shows and logs it: up to seven significant digits and
// no trailing zeros ("500", "487.5", "0.25").
inline std::string numberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace pb
