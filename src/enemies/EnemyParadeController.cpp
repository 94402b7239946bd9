/*
 * Runs a repeating timetable off the game clock. Each frame spawns the entries that have come due,
 * starts the next round when the current one is up, and kills the walkers that have reached their
 * kill point. Each walker keeps a copy of its entry beside a reference to its root, and is dropped
 * once that reference is empty.
 */
#include "enemies/EnemyParadeController.h"

#include "enemies/CheckCollision.h"
#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void EnemyParadeController::onStart() {
    start_ = gameClock().time();
}

void EnemyParadeController::onFrame() {
    // Seconds into the current round: 47 s after the start, with 20-second rounds and round_ at 2,
    // t is 7.
    double t = gameClock().time() - start_ - round_ * static_cast<double>(roundSeconds);
    // Stops at the first entry not yet due, so the timetable must be sorted by time.
    while (next_ < timetable.size() && t >= timetable[next_].time)
        spawn(timetable[next_++]);
    if (t >= roundSeconds) {
        ++round_;
        next_ = 0;
    }
    std::erase_if(walkers_, [](const Walker& w) { return !w.root; });
    for (Walker& w : walkers_) {
        const Entry& e = w.entry;
        if (std::isnan(e.killX)) continue;
        SceneObject* root = w.root.get();
        SceneObject* logic = root->child(0);
        Enemy* enemy = logic ? logic->get<Enemy>() : nullptr;
        if (!enemy || enemy->IsDead()) continue;
        float x = root->transform().position().x;
        if (e.right ? x <= e.killX : x >= e.killX) enemy->Die(e.impact, e.blood, e.stamp);
    }
}

void EnemyParadeController::spawn(const Entry& e) {
    Vec3 at{e.right ? rightX : leftX, y, 0};
    SceneObject* root = engine().templates().spawn(e.kind, at, e.right ? Vec3{0, 180, 0} : Vec3{});
    if (!root) return;
    if (e.right) root->name += "Right";
    // As in the enemy introduction: no bus here to crash into.
    if (SceneObject* centre = root->findDescendant("CheckCollisionWithBus"))
        if (auto* check = centre->get<CheckCollision>()) check->setEnabled(false);
    // With the default band of 300, the third enemy draws 600 above its template's order.
    int band = spawned_++ * drawOrderBand;
    for (SpriteRenderer* sprite : root->getAllInChildren<SpriteRenderer>(true))
        sprite->setOrderInLayer(sprite->orderInLayer() + band);
    walkers_.push_back({root, e});
}

}  // namespace pb
