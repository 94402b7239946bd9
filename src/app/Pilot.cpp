#include "app/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "abilities/SelectAbility.h"
#include "abilities/SelectItem.h"
#include "abilities/sputnikCount.h"
#include "bus/BusController.h"
#include "content/Controls.h"
#include "enemies/EnemyQueries.h"
#include "enemies/IDieable.h"
#include "levels/ContinueButton.h"
#include "levels/DeathmatchLevelController.h"
#include "levels/SecondChanceButton.h"
#include "levels/campaignLevelController.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// The pilot looks at each frame once it is shown and its hand reaches the
// game with the next frame's input, as a touch does; the bus moves on
// meanwhile.
constexpr float kReactionTime = 1.f / 60.f;
// Stick values closer than this to the last one sent are not sent again.
constexpr float kStickResolution = 0.02f;
// Below this push the pilot takes its thumb off: the joystick's dead zone
// would hold the bus still as it hangs, while a released joystick lets it
// swing down under the canopy and settle there.
constexpr float kLetGoBelow = 0.1f;
// Enemies this close in height to the target stand on the same ground.
constexpr float kSameLevel = 1.f;
// A sweep turns this close to its end.
constexpr float kSweepTurn = 0.5f;

// A control a thumb can reach: active, listening and on the screen (the first
// level lifts the items far out of view).
bool reachable(const SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (const auto* b = o.get<Button>(); b && !b->interactable()) return false;
    const auto* rt = o.get<RectTransform>();
    if (!rt) return false;
    Vec2 c = rt->screenCenter();
    return c.x >= 0 && c.y >= 0 && c.x <= static_cast<float>(Device::screenWidth()) &&
           c.y <= static_cast<float>(Device::screenHeight());
}

bool alive(const SceneObject& logic) {
    const IDieable* d = logic.get<IDieable>();
    return d && !d->IsDead();
}

// Where an enemy is as the eye sees it: its body, or its logic object when
// the body cannot be told.
Vec2 whereIs(SceneObject& logic) {
    if (SceneObject* centre = aliveEnemyCentre(logic)) return centre->transform().position2D();
    return logic.transform().position2D();
}

}  // namespace

Pilot::Reach Pilot::reachOf(const BusController& bus) {
    using W = BusController::Weapons;
    if (bus.CurrentWeapon != reachWeapon_ || !reachKnown_) {
        // The alteration cannot change during a battle: read it once.
        reachAlteration_ = Prefs::getInt(std::to_string(bus.busIndex) + "currentAlteration");
        reachWeapon_ = bus.CurrentWeapon;
        reachKnown_ = true;
    }
    Reach r;
    switch (reachWeapon_) {
        case W::Lasers:
            r.delay = 0.5f;
            r.instant = true;
            r.window = reachAlteration_ == 1 ? 1.6f : 0.96f;
            break;
        case W::ToyGun:
            r.delay = 0.5f;
            r.homing = reachAlteration_ == 1;
            r.gravityScale = 0.65f;
            r.spread = 1.5f;
            break;
        case W::Blasters:
            // The burst starts half a second out and lasts about as long.
            r.delay = 0.5f + (reachAlteration_ == 2 ? 0.38f : 0.35f);
            r.spread = 0.3f;
            break;
        case W::Bomb:
        case W::Dynamite:
            break;
    }
    return r;
}

Pilot::Pilot() : Pilot(Settings{}) {}
Pilot::Pilot(Settings settings) : settings_(settings) {}

std::optional<float> Pilot::fallTime(Vec2 from, Vec2 velocity, float gravity, float floorY) {
    float drop = from.y - floorY;
    if (drop <= 0) return 0.f;  // at or below it already
    if (gravity <= 0) {
        // Without gravity only a body already moving down ever arrives.
        if (velocity.y >= 0) return std::nullopt;
        return drop / -velocity.y;
    }
    // from.y + vy t - g t^2 / 2 = floorY, the later root.
    float disc = velocity.y * velocity.y + 2 * gravity * drop;
    if (disc < 0) return std::nullopt;
    float t = (velocity.y + std::sqrt(disc)) / gravity;
    if (t < 0) return std::nullopt;
    return t;
}

void Pilot::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!on && Engine::exists()) letGo(Engine::current());
}

void Pilot::sceneLoaded(Engine&) {
    // The input system forgets held controls with the old scene; so do we.
    seen_.clear();
    target_.reset();
    reachKnown_ = false;
    bus_.reset();
    chute_.reset();
    waves_ = {};
    wavesLooked_ = false;
    block_.reset();
    fireHeld_ = false;
    sentStick_ = {};
    nextSputnikTry_ = 0;
    for (double& t : nextAbilityTry_)
        t = 0;
    lastLook_ = -1;
    status_ = {};
    pressedWatch_ = pressedContinue_ = false;
    resultsDoneAt_ = -1;
}

void Pilot::steer(InputSystem& input, Vec2 stick) {
    if (stick.length() < kLetGoBelow) stick = {};
    status_.stick = stick;
    if (std::abs(stick.x - sentStick_.x) < kStickResolution &&
        std::abs(stick.y - sentStick_.y) < kStickResolution &&
        (stick == Vec2{}) == (sentStick_ == Vec2{}))
        return;
    input.setStick(stick);
    sentStick_ = stick;
}

void Pilot::holdFire(InputSystem& input, bool held) {
    status_.firing = held;
    if (held == fireHeld_) return;
    if (held)
        input.press("Fire");
    else
        input.release("Fire");
    fireHeld_ = held;
}

void Pilot::letGo(Engine& engine) {
    InputSystem* input = engine.system<InputSystem>();
    if (!input) return;
    steer(*input, {});
    holdFire(*input, false);
    status_.flying = false;
    status_.hasTarget = false;
}

Pilot::Block Pilot::schools(Engine& engine) const {
    Scene& s = engine.scene();
    if (SceneObject* holder = s.findWithTag("rushController"))
        if (auto* c = holder->get<campaignLevelController>())
            return {c->schoolsLeftEdge, c->schoolsRightEdge,
                    (c->schoolsLeftEdge + c->schoolsRightEdge) / 2};
    // Elsewhere the buildings themselves mark the block.
    Block b{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0};
    std::vector<SceneObject*> buildings = s.findAllWithTag("school");
    for (SceneObject* school : buildings) {
        float x = school->transform().position().x;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        if (school->name == "Center") b.centre = x;
    }
    if (buildings.empty()) return {0, 0, 0};
    return b;
}

Ref<DeathmatchLevelController> Pilot::deathmatchWaves(Engine& engine) {
    for (SceneObject* root : engine.scene().roots())
        if (auto* c = root->get<DeathmatchLevelController>(); c && root->activeInHierarchy())
            return c;
    return {};
}

void Pilot::lookAround(Engine& engine, double now) {
    Camera* camera = Camera::main();
    float left = camera ? camera->left() : -std::numeric_limits<float>::max();
    float right = camera ? camera->right() : std::numeric_limits<float>::max();
    float bottom = camera ? camera->bottom() : -std::numeric_limits<float>::max();
    float top = camera ? camera->top() : std::numeric_limits<float>::max();
    float dt = lastLook_ < 0 ? 0.f : static_cast<float>(now - lastLook_);
    lastLook_ = now;

    std::vector<Seen> next;
    for (SceneObject* logic : engine.scene().findAllWithTag("logic")) {
        if (!alive(*logic)) continue;
        Vec2 p = whereIs(*logic);
        bool inView = p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
        Seen seen{logic, p, 0, inView};
        auto before = std::find_if(seen_.begin(), seen_.end(),
                                   [&](const Seen& s) { return s.logic == seen.logic; });
        if (before != seen_.end()) {
            seen.speed = before->speed;
            // Only what was watched gives a speed: off screen nothing is known.
            if (dt > 0 && before->inView && inView) {
                float v = (p.x - before->position.x) / dt;
                seen.speed += (v - seen.speed) * settings_.speedSmoothing;
            }
        }
        next.push_back(seen);
    }
    seen_ = std::move(next);
    status_.enemiesInView = static_cast<int>(
        std::count_if(seen_.begin(), seen_.end(), [](const Seen& s) { return s.inView; }));
}

const Pilot::Seen* Pilot::chooseTarget(const Block& block) {
    // How far from the schools an enemy is: 0 once it is at them.
    auto distance = [&](const Seen& s) {
        return std::max({0.f, block.left - s.position.x, s.position.x - block.right});
    };
    const Seen* best = nullptr;
    const Seen* current = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Seen& s : seen_) {
        if (!s.inView) continue;
        // Among those at the schools, the one nearest the centre school first:
        // losing it loses the battle.
        float score = distance(s) +
                      (distance(s) == 0 ? -1.f / (1 + std::abs(s.position.x - block.centre)) : 0.f);
        if (s.logic == target_) current = &s;
        if (score < bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    if (current && best != current) {
        float currentScore = distance(*current);
        if (currentScore - distance(*best) < settings_.switchMargin) best = current;
    }
    target_ = best ? best->logic : ObjectRef{};
    return best;
}

Pilot::Group Pilot::groupAround(const Seen& target, float after, float reach) const {
    // Where each enemy in view will stand `after` seconds from now, for those
    // on the target's level and within two blasts' reach of it.
    float at = target.position.x + target.speed * after;
    std::vector<float> xs;
    for (const Seen& s : seen_) {
        if (!s.inView || std::abs(s.position.y - target.position.y) > kSameLevel) continue;
        float x = s.position.x + s.speed * after;
        if (std::abs(x - at) <= 2 * reach) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    // The widest crowd one blast covers that still holds the target.
    Group best{at, at, 1};
    for (size_t i = 0; i < xs.size() && xs[i] <= at; ++i) {
        size_t j = i;
        while (j + 1 < xs.size() && xs[j + 1] <= xs[i] + 2 * reach)
            ++j;
        if (xs[j] < at) continue;
        int count = static_cast<int>(j - i + 1);
        if (count > best.count) best = {xs[i], xs[j], count};
    }
    return best;
}

void Pilot::answerPanels(Engine& engine, InputSystem& input) {
    Scene& scene = engine.scene();
    if (SecondChanceButton::OfferOpen(scene)) {
        if (settings_.acceptSecondChance && !pressedWatch_) input.click("SecondChanceWatch");
        pressedWatch_ = true;
    } else {
        pressedWatch_ = false;
    }
    if (!settings_.continueAfterResults || pressedContinue_) return;
    SceneObject* holder = scene.findWithTag("ContinueButton");
    ContinueButton* results = holder ? holder->get<ContinueButton>() : nullptr;
    if (!results || !results->record.shown) return;
    // A deathmatch run pays at once; a campaign level once its stars are in.
    bool counted = results->starsPlayed || results->record.coinsPaid > 0;
    if (!counted) return;
    double now = engine.clock().time();
    if (resultsDoneAt_ < 0) resultsDoneAt_ = now;
    if (now - resultsDoneAt_ < settings_.resultsDwell) return;
    input.click("Continue");
    pressedContinue_ = true;
}

void Pilot::endFrame(Engine& engine) {
    if (!enabled_) return;
    InputSystem* input = engine.system<InputSystem>();
    if (!input) return;
    answerPanels(engine, *input);

    // Looked up once a battle: scanning the scene every frame costs more
    // than the rest of the pilot.
    if (!bus_ || !bus_->activeInHierarchy()) bus_ = engine.scene().findWithTag("BUS");
    if (!chute_ || !chute_->activeInHierarchy()) chute_ = engine.scene().findWithTag("parachute");
    if (!block_) block_ = schools(engine);
    if (!wavesLooked_) {
        waves_ = deathmatchWaves(engine);
        wavesLooked_ = true;
    }
    SceneObject* busObject = bus_.get();
    BusController* bus = busObject ? busObject->get<BusController>() : nullptr;
    Body* body = busObject ? busObject->get<Body>() : nullptr;
    bool running = bus && body && bus->isActiveAndEnabled() && !PlayerController::Won &&
                   !PlayerController::Lost && !engine.clock().frozen();
    if (!running) {
        letGo(engine);
        return;
    }
    status_.flying = true;

    lookAround(engine, engine.clock().time());
    const Seen* target = chooseTarget(*block_);

    SceneObject* chute = chute_.get();
    Vec2 busAt = busObject->transform().position2D();
    // The joystick moves the canopy; the bus swings below it and comes to
    // rest under it, so the canopy is what is steered to a place.
    Vec2 steerAt = chute ? chute->transform().position2D() : busAt;
    Vec2 velocity = body->velocity();
    Vec2 dropAt = busAt + velocity * kReactionTime;
    float gravity = 0;
    if (PhysicsWorld* world = PhysicsWorld::find(engine)) gravity = -world->gravity().y;

    Vec2 stick;
    bool fire = false;
    // Between two deathmatch waves the field is empty: back over the centre
    // school, where the next wave is reached soonest from either side.
    DeathmatchLevelController* waves = waves_.get();
    status_.betweenWaves = waves && waves->levelended;
    if (status_.betweenWaves) target = nullptr;
    status_.hasTarget = target != nullptr;
    if (status_.betweenWaves) {
        status_.aim = {block_->centre, settings_.safeHeight};
        stick.x = std::clamp((block_->centre - steerAt.x) * settings_.steerGain, -1.f, 1.f);
    } else if (target) {
        status_.target = target->position;
        float floorY = target->position.y;
        float reach = settings_.targetHalfWidth + settings_.blastShare * bus->BlastRadius;
        // How the bus's weapon reaches the street: bombs, dynamite and
        // grenades fall from the bus with its motion; beams strike straight
        // down half a second after the button, for most of a second; toys are
        // thrown apart half a second later and fall light; homing toys find
        // their own way.
        Reach how = reachOf(*bus);
        float after = how.delay;
        Vec2 from = dropAt + velocity * after;
        std::optional<float> fall =
            how.instant ? std::optional<float>(how.window / 2)
                        : fallTime(from, velocity, gravity * how.gravityScale, floorY);
        float landing = from.x + (how.instant ? 0.f : velocity.x * fall.value_or(0));
        Group now = groupAround(*target, after + fall.value_or(0) + kReactionTime, reach);
        status_.predictedLanding = landing;
        status_.groupSize = now.count;

        std::optional<float> fromRest = how.instant ? std::optional<float>(after + how.window / 2)
                                                    : fallTime({busAt.x, settings_.safeHeight}, {},
                                                               gravity * how.gravityScale, floorY);
        Group then = groupAround(*target, after + fromRest.value_or(0), reach);
        float aimX = (then.left + then.right) / 2;
        status_.aim = {aimX, settings_.safeHeight};
        stick.x = std::clamp((aimX - steerAt.x) * settings_.steerGain, -1.f, 1.f);

        // Every one of them within the blast of where the shot comes down
        // (a toy's spread widens that); a homing toy needs only a target.
        float spread = reach + how.spread;
        bool onTarget =
            how.homing || (fall && landing >= now.right - spread && landing <= now.left + spread);
        fire = onTarget && bus->cooldown <= kReactionTime && BusController::AbleToShoot &&
               BusController::ammunitionAllows();
    } else {
        float end = sweepSide_ < 0 ? settings_.sweepLeft : settings_.sweepRight;
        if (std::abs(steerAt.x - end) < kSweepTurn) {
            sweepSide_ = -sweepSide_;
            end = sweepSide_ < 0 ? settings_.sweepLeft : settings_.sweepRight;
        }
        status_.aim = {end, settings_.safeHeight};
        stick.x = std::clamp((end - steerAt.x) * settings_.steerGain, -1.f, 1.f);
    }
    float height = settings_.safeHeight;
    std::optional<Vec2> coin = coinToFetch(engine, busAt, target, *block_);
    status_.seekingCoin = coin.has_value();
    if (coin) {
        // Down to the coin: close enough, the bus pulls it in.
        status_.coin = *coin;
        height = std::clamp(coin->y + settings_.coinApproach, settings_.lowestFlight,
                            settings_.safeHeight);
        status_.aim = {coin->x, height};
        stick.x = std::clamp((coin->x - steerAt.x) * settings_.steerGain, -1.f, 1.f);
    }
    stick.y = std::clamp((height - busAt.y) * settings_.climbGain, -1.f, 1.f);
    steer(*input, stick);
    holdFire(*input, fire);
    useEnergy(engine, *input, engine.clock().time(), target, *block_);
}

std::optional<Vec2> Pilot::coinToFetch(Engine& engine, Vec2 busAt, const Seen* target,
                                       const Block& block) const {
    // With an enemy at the schools the schools come first, unless the bus
    // cannot shoot for want of energy.
    bool atSchools =
        target && target->position.x >= block.left && target->position.x <= block.right;
    if (atSchools && BusController::ammunitionAllows()) return std::nullopt;
    Camera* camera = Camera::main();
    std::optional<Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (SceneObject* coin : engine.scene().findAllWithTag("EnergyCoin")) {
        Vec2 p = coin->transform().position2D();
        if (camera && (p.x < camera->left() - 4 || p.x > camera->right() + 4)) continue;
        float d = std::abs(p.x - busAt.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void Pilot::useEnergy(Engine& engine, InputSystem& input, double now, const Seen* target,
                      const Block& block) {
    Scene& s = engine.scene();
    bool campaign = Prefs::getString("currentMode") == "Campaign";
    // Shots cost energy from level 15 on: a little is kept for them.
    int reserve = campaign && Prefs::getInt("currentLevel") > 14 ? settings_.shotReserve : 0;

    // A sputnik pays for itself in a few coins: buy one whenever it can.
    if (campaign && now >= nextSputnikTry_)
        for (SceneObject* root : s.roots())
            if (auto* item = root->getInChildren<SelectItem>()) {
                if (reachable(item->object()) && item->allowedToSet && !item->isFull &&
                    SelectItem::putniksSetted < SelectItem::kPlaces &&
                    sputnikCount::count >= item->priceForSputnik) {
                    input.click(std::string(controls::kSputnik));
                    ++status_.sputniksBought;
                    nextSputnikTry_ = now + 1;
                }
                break;
            }

    // An ability when it would help: the Defense slot with enemies at the
    // schools, Attack with a crowd in view, Protect when the bus is hurt.
    bool atSchools =
        target && target->position.x >= block.left && target->position.x <= block.right;
    bool crowd = status_.enemiesInView >= 3;
    SceneObject* busObject = bus_.get();
    BusController* bus = busObject ? busObject->get<BusController>() : nullptr;
    bool hurt = bus && bus->MaxHealth > 0 && bus->Health < 0.6f * bus->MaxHealth;
    static constexpr std::string_view kControls[] = {controls::kAbility1, controls::kAbility2,
                                                     controls::kAbility3};
    for (SceneObject* o : s.findAllWithTag("ItemAbility")) {
        auto* a = o->get<SelectAbility>();
        if (!a || !reachable(*o) || !a->ready()) continue;
        int slot = static_cast<int>(a->ability);
        bool useful = slot == 0 ? atSchools : slot == 1 ? hurt : crowd;
        if (!useful || now < nextAbilityTry_[slot]) continue;
        if (campaign && sputnikCount::count - a->price < reserve) continue;
        input.click(std::string(kControls[slot]));
        ++status_.abilitiesPressed;
        nextAbilityTry_[slot] = now + settings_.abilityRetry;
        break;  // one at a time: they share a cooldown
    }
}

}  // namespace pb
