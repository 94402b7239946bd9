/*
 * Chooses which enemies a deathmatch run brings and puts them into the scene. onStart sorts the
 * unlocked kinds into three tiers of template names. At each tick of the controller SpawnRandomly
 * draws a pattern, picks one template for it with pickFrom and starts playPattern, which waits out
 * the delays and calls CreateEnemy for each enemy. The wave number, shared through
 * PlayerController, selects the pattern's row and the wave length, and CreateEnemy reports each
 * arrival in the controller's EnemiesAlive.
 */
#include "levels/DeathmatchSpawner.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "levels/DeathmatchLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "prefs/PrefKeys.h"
#include "state/PlayerController.h"

namespace pb {

void DeathmatchSpawner::onCreate() {
    // The close points are placed as the spawner's first two children.
    std::vector<SceneObject*> children = object().children();
    // With fewer children a point stays as it was; playPattern uses the spawner's own position for
    // a point that is not set.
    if (children.size() > 0) leftMiddlePoint = children[0];
    if (children.size() > 1) rightMiddlePoint = children[1];
}

std::string DeathmatchSpawner::templateOf(int kind) const {
    // An out-of-range kind gives an empty name, which onStart leaves out of the tiers.
    if (kind < 0 || kind >= Kinds::All) return {};
    const std::string& name = enemies[static_cast<size_t>(kind)];
    return name.empty() ? std::string(Kinds::nameOf(kind)) : name;
}

void DeathmatchSpawner::onStart() {
    int u = keys::unlockedLevels.get();
    EasyEnemies.clear();
    MediumEnemies.clear();
    HardEnemies.clear();
    for (const Rules::KindRule& k : rules.kinds) {
        // The bound is inclusive: a kind with unlockedAt 12 joins when unlockedLevels is 12.
        if (u < k.unlockedAt) continue;
        std::string name = templateOf(k.kind);
        if (name.empty()) continue;
        switch (k.tier) {
            case Tier::Easy:
                EasyEnemies.push_back(name);
                break;
            case Tier::Medium:
                MediumEnemies.push_back(name);
                break;
            case Tier::Hard:
                HardEnemies.push_back(name);
                break;
        }
    }
    Log::info("campaignLevel = " + std::to_string(u) +
              " => allowed enemies = " + std::to_string(enemiesAllowed));
    CalculateLengthOfLevelInSeconds();
}

void DeathmatchSpawner::CalculateLengthOfLevelInSeconds() {
    // Without a table the length keeps its value. At 0 the controller never ends the wave.
    if (rules.waveLengths.empty()) return;
    size_t wave = static_cast<size_t>(std::max(1, PlayerController::Wave));
    // With three lengths, wave 2 reads index 1 and wave 9 reads index 2, the last. Raising the
    // wave to at least 1 keeps the subtraction from going below zero.
    LengthOfLevelInSeconds = rules.waveLengths[std::min(wave, rules.waveLengths.size()) - 1];
}

DeathmatchLevelController* DeathmatchSpawner::controller() const {
    return getComponent<DeathmatchLevelController>();
}

const std::string& DeathmatchSpawner::pickFrom(const std::vector<Rules::Pick>& picks) const {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string none;
    int total = 0;
    for (const Rules::Pick& p : picks)
        total += std::max(0, p.weight);
    if (total <= 0) return none;
    // The upper bound is exclusive. With weights 3 and 1, r runs from 0 to 3: 0 to 2 take the
    // first pick, while 3 is reduced to 0 and takes the second. Negative weights count as zero
    // both in the total and in the walk.
    int r = Random::range(0, total);
    Tier tier = picks.back().tier;
    for (const Rules::Pick& p : picks) {
        if (r < std::max(0, p.weight)) {
            tier = p.tier;
            break;
        }
        r -= std::max(0, p.weight);
    }
    // Below the level that brings the first hard kind a hard draw takes a
    // medium one; a store that unlocks less than deathmatch needs falls on.
    const std::vector<std::string>* list = tier == Tier::Hard     ? &HardEnemies
                                           : tier == Tier::Medium ? &MediumEnemies
                                                                  : &EasyEnemies;
    if (list->empty() && tier == Tier::Hard) list = &MediumEnemies;
    // The fallback only goes down to easier tiers; an empty easy tier gives the empty name, which
    // CreateEnemy logs and refuses.
    if (list->empty()) list = &EasyEnemies;
    if (list->empty()) return none;
    return (*list)[static_cast<size_t>(Random::range(0, static_cast<int>(list->size())))];
}

void DeathmatchSpawner::SpawnRandomly() {
    if (rules.draws.empty()) return;
    int r = Random::range(0, static_cast<int>(rules.draws.size()));
    int wave = PlayerController::Wave;
    for (int index : rules.draws[static_cast<size_t>(r)]) {
        if (index < 0 || index >= static_cast<int>(rules.patterns.size())) continue;
        const Rules::Pattern& p = rules.patterns[static_cast<size_t>(index)];
        // A pattern that has not begun yet passes the turn to the next in its list. If none has
        // begun, this tick spawns nothing.
        if (wave < p.fromWave || p.rows.empty()) continue;
        Log::info(p.log);
        // For a pattern from wave 3 with four rows, wave 5 uses row index 2 and wave 10 stays on
        // index 3.
        const Rules::Row& row =
            p.rows[std::min(static_cast<size_t>(wave - p.fromWave), p.rows.size() - 1)];
        // The template is chosen for the whole pattern before its delay.
        startRoutine(playPattern(index, pickFrom(row.picks), row.delay));
        return;
    }
}

// The template name is taken by value because the routine outlives the caller's string while it
// waits.
Routine DeathmatchSpawner::playPattern(int pattern, std::string go, float delay) {
    const Rules::Pattern& p = rules.patterns[static_cast<size_t>(pattern)];
    // What is needed after the waits is copied out of the rules before the first one.
    bool close = p.close;
    std::vector<float> gaps = p.group ? rules.groupGaps : std::vector<float>{};
    co_await wait(delay);
    auto spawnOne = [&] {
        const ObjectRef& l = close ? leftMiddlePoint : leftPoint;
        const ObjectRef& r = close ? rightMiddlePoint : rightPoint;
        Vec3 here = transform().position();
        Vec3 lp = l ? l->transform().position() : here;
        Vec3 rp = r ? r->transform().position() : here;
        CreateEnemy(go, lp, rp, close);
    };
    // A group with two gaps therefore spawns three enemies, all of the same template.
    spawnOne();
    for (float gap : gaps) {
        co_await wait(gap);
        spawnOne();
    }
}

void DeathmatchSpawner::CreateEnemy(const std::string& go, Vec3 leftPos, Vec3 rightPos,
                                    bool effect) {
    DeathmatchLevelController* c = controller();
    // Checked here as well as in the rhythm, because the wave can end during a pattern's delay or
    // gaps.
    if (c && c->spawningStopped()) return;
    if (go.empty() || !engine().templates().has(go)) {
        Log::error("NO ENEMY TEMPLATE FOR " + (go.empty() ? std::string("(none)") : go));
        return;
    }
    bool left = Random::range(0, 2) == 0;
    // From the right the enemy is turned half a turn about the vertical axis,
    // so its own forward axis points left, towards the schools.
    SceneObject* enemy =
        engine().templates().spawn(go, left ? leftPos : rightPos, left ? Vec3{} : Vec3{0, 180, 0});
    if (!enemy) return;
    if (!left) enemy->name += "Right";
    if (effect && engine().templates().has(effectParticleOnAppear)) {
        Enemy* logic = enemy->getInChildren<Enemy>(true);
        Transform* centre = logic ? logic->CenterOfEnemy() : nullptr;
        Vec3 at = centre ? centre->position() : enemy->transform().position();
        engine().templates().spawn(effectParticleOnAppear, at);
    }
    // Taken before the count goes up: with a band of 100 the first enemy is shifted by 0 and the
    // third by 200. Adding the same amount to each sprite keeps the order within one enemy; the
    // band must exceed that enemy's own range of orders, or neighbours interleave.
    int band = overallAmountOfEnemies * rules.drawOrderBand;
    for (SpriteRenderer* sprite : enemy->getAllInChildren<SpriteRenderer>(true))
        sprite->setOrderInLayer(sprite->orderInLayer() + band);
    ++overallAmountOfEnemies;
    // Reached only for an enemy that was really spawned, so failed spawns do not upset the count.
    if (c) ++c->EnemiesAlive;
}

}  // namespace pb
