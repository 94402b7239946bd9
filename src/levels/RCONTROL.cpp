/*
 * Runs a timed battle from two sides that share a few flags. A routine waits, picks a kind and
 * spawns it, while the physics step advances the timer T and ends the battle once T reaches the
 * time limit. The end sets levelended, after which the routine keeps waiting but spawns nothing,
 * and raises the shared Won flag and wave number. Clearing ALLOWED holds both the spawning and the
 * timer.
 */
#include "levels/RCONTROL.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

const char* kindName(int k) {
    static constexpr const char* names[] = {"EnemyStandart", "EnemyBig", "SchoolBoy",
                                            "SchoolBoyFat", "special"};
    return k >= 0 && k <= RCONTROL::kSpecial ? names[k] : "?";
}

}  // namespace

void RCONTROL::onStart() {
    // ALLOWED is static and outlives this component, so a hold left over from an earlier battle is
    // lifted here.
    ALLOWED = true;
    levelended = false;
    startTime = static_cast<float>(engine().clock().time());
    missioncompletedAntiBug = missioncompletedAntiBug1 = missioncompletedAntiBug2 = false;
    enemyCount = 0;
    if (SceneObject* o = textOfWaveCount.get())
        if (auto* t = o->get<Text>()) t->setText("WAVE " + std::to_string(PlayerController::Wave));
    startRoutine(spawnRoutine());
}

void RCONTROL::onFrame() {
    wavetoShow = PlayerController::Wave;
}

Routine RCONTROL::spawnRoutine() {
    for (;;) {
        float pause = enemyCount == 0 ? rules.firstWait : Random::range(rules.gapMin, rules.gapMax);
        co_await wait(pause);
        // Read after the wait, because the flags may change during it. Skipping goes back to a new
        // wait, so a held spawner never spins.
        if (levelended || !ALLOWED || PlayerController::Lost) continue;
        // With specialAfter 3, three basic enemies bring tankCount to 3, the fourth is the special
        // one, and Spawn sets the count back to 0.
        int k = tankCount == rules.specialAfter ? kSpecial
                : enemiesToPlay == All          ? Random::range(0, static_cast<int>(All))
                                                : static_cast<int>(enemiesToPlay);
        Spawn(k);
        ++enemyCount;
    }
}

void RCONTROL::Spawn(int k) {
    // Counted before the template is looked up, so a kind without a template still counts towards
    // the next special one.
    tankCount = k == kSpecial ? 0 : tankCount + 1;
    // The special kind has no height of its own: it uses the points where the last basic enemy
    // left them.
    if (k >= 0 && k < kSpecial) {
        float height = rules.heights[static_cast<size_t>(k)];
        if (SceneObject* r = rightPoint.get())
            r->transform().setPosition({rules.rightX, height, 0});
        if (SceneObject* l = leftPoint.get()) l->transform().setPosition({rules.leftX, height, 0});
    }
    const std::string& name = enemies[static_cast<size_t>(std::clamp(k, 0, kSpecial))];
    if (name.empty() || !engine().templates().has(name)) {
        Log::error(std::string("NO ENEMY TEMPLATE FOR ") + (name.empty() ? kindName(k) : name));
        return;
    }
    bool left = Random::range(0, 2) == 0;
    SceneObject* point = (left ? leftPoint : rightPoint).get();
    Vec3 at = point ? point->transform().position() : transform().position();
    // From the right the enemy faces left: the special one is mirrored by its
    // scale, the others turn half a turn about the vertical axis.
    Vec3 euler = left || k == kSpecial ? Vec3{} : Vec3{0, 180, 0};
    SceneObject* enemy = engine().templates().spawn(name, at, euler);
    if (!enemy) return;
    if (!left) {
        enemy->name += "Right";
        if (k == kSpecial) {
            Vec3 s = enemy->transform().localScale();
            enemy->transform().setLocalScale({-s.x, s.y, s.z});
        }
    }
    // enemyCount goes up only after Spawn returns, so the first enemy gets no offset. With a band
    // of 100 the third is raised by 200.
    for (SpriteRenderer* sprite : enemy->getAllInChildren<SpriteRenderer>(true))
        sprite->setOrderInLayer(sprite->orderInLayer() + enemyCount * rules.drawOrderBand);
}

void RCONTROL::onPhysicsStep() {
    float now = static_cast<float>(engine().clock().time());
    if (ALLOWED) {
        float t = now - startTime;
        // With a wrap of 60, 75 seconds read as 15. T stays below the wrap, so the time limit has
        // to be below it too.
        T = rules.timerWrap > 0 ? std::fmod(t, rules.timerWrap) : t;
    } else {
        // Moves the start along so that the timer resumes where it stopped: held at T = 12 until
        // now is 30, startTime becomes 18 and T goes on from 12.
        startTime = now - T;
    }
    if (levelended || T < lengthOfLevelInSeconds) return;
    levelended = true;
    for (SceneObject* enemy : scene().findAllWithTag("Enemy")) {
        if (engine().templates().has(DeathOfEnemy_particle))
            engine().templates().spawn(DeathOfEnemy_particle, enemy->transform().position());
        scene().destroy(enemy);
        ++explodedAtLimit_;
    }
    ++PlayerController::Wave;
    PlayerController::Won = true;
}

nlohmann::json RCONTROL::stateJson() const {
    nlohmann::json r;
    r["seconds"] = T;
    r["timeLimit"] = lengthOfLevelInSeconds;
    r["levelended"] = levelended;
    r["enemyCount"] = enemyCount;
    r["tankCount"] = tankCount;
    r["explodedAtLimit"] = explodedAtLimit_;
    r["enemiesLeft"] = scene().findAllWithTag("Enemy").size();
    r["ALLOWED"] = ALLOWED;
    return r;
}

}  // namespace pb
