#pragma once

#include <optional>
#include <vector>

#include "bus/BusController.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class InputSystem;
class DeathmatchLevelController;

// A built-in player for --autoplay (and, later, the menu's attract mode). It
// looks at what a player sees, the enemies on screen, the schools and its own
// bus, and answers with the same controls a player has: it pushes the
// joystick and holds the fire button through the input system, so a run with
// the pilot goes through the real controls.
//
// It flies the bus over the most threatening enemy in view (one at the
// schools, else the one nearest them) at a safe height, and presses fire only
// when a bomb dropped now would land on that enemy. With nothing in view it
// sweeps the field from side to side, where enemies come from; in the pause
// between two deathmatch waves it flies back over the centre school.
class Pilot : public EngineSystem {
  public:
    struct Settings {
        // Height of the bus while hunting: above what walks the street.
        float safeHeight = 0.5f;
        // Where the bus turns when sweeping an empty screen (its x).
        float sweepLeft = -10, sweepRight = 5;
        // Joystick push per unit of distance still to fly, before clamping.
        float steerGain = 1.2f;
        float climbGain = 0.8f;
        // A bomb counts as landing on its target when it comes down within
        // this much of it, plus the given share of the blast radius.
        float targetHalfWidth = 0.25f;
        float blastShare = 0.5f;
        // A new target must be this much more threatening to take over.
        float switchMargin = 1.0f;
        // Smoothing of the walking speeds seen on screen (per frame).
        float speedSmoothing = 0.2f;
        // Energy coins: the bus comes down to this much above a coin, which
        // the bus pulls in from a little over two units away.
        float coinApproach = 1.2f;
        // Never lower than this (the top of a grown-up enemy is near -3.2).
        float lowestFlight = -2.2f;
        // An ability the bus refused (or could not pay for) is tried again
        // this long after.
        float abilityRetry = 6;
        // Energy kept for the shots on the levels where they cost energy.
        int shotReserve = 2;
        // A second chance costs only an advert: take it.
        bool acceptSecondChance = true;
        // Press continue on the results, this long (game seconds) after they
        // have finished counting; off, the pilot stays on the results.
        bool continueAfterResults = false;
        float resultsDwell = 3;
    };

    // What the pilot does this frame, for tests and tools.
    struct Status {
        bool flying = false;  // a bus is in the battle and the battle runs
        bool hasTarget = false;
        Vec2 target;                 // where the target is
        Vec2 aim;                    // where the bus heads
        float predictedLanding = 0;  // x where a bomb dropped now comes down
        int groupSize = 0;           // enemies that bomb would take
        bool firing = false;
        Vec2 stick;
        int enemiesInView = 0;
        bool betweenWaves = false;  // a deathmatch pause: heading for the centre
        bool seekingCoin = false;
        Vec2 coin;                 // the coin it goes for
        int sputniksBought = 0;    // presses of the sputnik button
        int abilitiesPressed = 0;  // presses of an ability button
    };

    Pilot();
    explicit Pilot(Settings settings);

    // Decides after the frame is shown; the controls move with the next input.
    void endFrame(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // Off: lets go of every control and stays out of the way.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    const Status& status() const { return status_; }
    const Settings& settings() const { return settings_; }
    void setSettings(const Settings& settings) { settings_ = settings; }

    // When a body leaving `from` with `velocity` under `gravity` (downwards,
    // positive) comes down to the height `floorY`; nullopt when it never does.
    static std::optional<float> fallTime(Vec2 from, Vec2 velocity, float gravity, float floorY);

  private:
    struct Seen {
        ObjectRef logic;
        Vec2 position;
        float speed = 0;  // horizontal, smoothed
        bool inView = false;
    };
    struct Block {
        float left = 0, right = 0, centre = 0;
    };
    // The enemies one bomb can take together with the target, by where they
    // will stand: their leftmost and rightmost x.
    struct Group {
        float left = 0, right = 0;
        int count = 1;
    };

    // How a shot of the bus's weapon reaches the street.
    struct Reach {
        float delay = 0;       // from the button to the shot leaving the bus
        bool instant = false;  // beams: no fall, they strike over `window`
        float window = 0;
        float gravityScale = 1;  // of what falls
        float spread = 0;        // how far either way it may land
        bool homing = false;     // finds its own target
    };
    Reach reachOf(const BusController& bus);

    void lookAround(Engine& engine, double now);
    Block schools(Engine& engine) const;
    // The deathmatch wave controller of the battle, when it runs one.
    static Ref<DeathmatchLevelController> deathmatchWaves(Engine& engine);
    const Seen* chooseTarget(const Block& block);
    Group groupAround(const Seen& target, float after, float reach) const;
    // Buys a sputnik when it can, presses an ability when one is ready and
    // worth it; the nearest energy coin to go for, if one is worth the trip.
    void useEnergy(Engine& engine, InputSystem& input, double now, const Seen* target,
                   const Block& block);
    std::optional<Vec2> coinToFetch(Engine& engine, Vec2 busAt, const Seen* target,
                                    const Block& block) const;
    void steer(InputSystem& input, Vec2 stick);
    void holdFire(InputSystem& input, bool held);
    void letGo(Engine& engine);
    // The panels of a battle's end: the second chance and the results.
    void answerPanels(Engine& engine, InputSystem& input);

    Settings settings_;
    Status status_;
    bool enabled_ = true;
    std::vector<Seen> seen_;
    ObjectRef target_;
    ObjectRef bus_, chute_;
    Ref<DeathmatchLevelController> waves_;
    bool wavesLooked_ = false;
    std::optional<Block> block_;
    double lastLook_ = -1;
    int sweepSide_ = -1;
    Vec2 sentStick_;
    double nextSputnikTry_ = 0;
    double nextAbilityTry_[3] = {0, 0, 0};
    bool fireHeld_ = false;
    bool reachKnown_ = false;
    int reachAlteration_ = 0;
    BusController::Weapons reachWeapon_ = BusController::Weapons::Bomb;
    bool pressedWatch_ = false;
    bool pressedContinue_ = false;
    double resultsDoneAt_ = -1;
};

}  // namespace pb
