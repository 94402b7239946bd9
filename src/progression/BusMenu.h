#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The bus shown on the main menu. Touched once per visit, it fires a volley
// of its blasters and, as the grenades fall, slows the world to a crawl for
// a moment; the menu's play and settings buttons end that slow motion first.
class BusMenu : public Component {
  public:
    // Scene data.
    ObjectRef blastersManager;        // with the Blasters
    ObjectRef animatorOfCharacters;   // the figures' animator ("IsFiringBlasters", "IsFiring")
    ObjectRef CombinationsOfEnemies;  // three enemy groups below; one is shown
    float slowdownFactor = 0.05f;

    static inline bool isSlowMotion = false;
    static inline bool allowedToDoSlowMotion = false;

    // The demo shot's firing window.
    bool firing = false;
    bool reloaded = true;

    void onCreate() override;
    void onDestroy() override;
    // A touch on the bus (its box passes it on).
    void Touched();
    // The demo shot: opens the firing window if reloaded. The menu's energy
    // count is not a battle's, so it never goes below 0 here.
    void BlastersMenuShoot();
    // Back to normal time, if the showcase slowed it.
    void ExitSlowMotion();

  private:
    Routine IShowcase();
    Routine IFiringWindow();
};

}  // namespace pb
