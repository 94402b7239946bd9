#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// A place in the battle's sky that holds one sputnik. A free place carries
// the tag "placeForSputnik"; once it holds a sputnik it is "Untagged" for the
// rest of the battle, so the sputnik button no longer finds it.
class placeSputnik : public Component {
  public:
    std::string sputnikPrefab = "Sputnik";
    bool hasSputnik = false;

    void SetSputnik();
};

}  // namespace pb
