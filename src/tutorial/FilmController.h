#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The opening film. For now it goes straight to its end: marks the film as
// seen, starts the campaign and moves on to the enemy introduction.
class FilmController : public Component {
  public:
    void onStart() override { startRoutine(Film()); }

  private:
    Routine Film();
};

}  // namespace pb
