/*
 * Shows a panel's stars one after another and pays coins for beating the level's stored star
 * count. onCreate picks the key of the current level, which has to happen before onStart runs
 * checkReward on it. The payment is made at once and does not wait for the star routine.
 */
#include "levels/StarsCounting.h"

#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "prefs/PrefKeys.h"

namespace pb {

int StarsCounting::rewardFor(int stars, int stored) {
    struct Pay {
        int stars, stored, coins;
    };
    // Improving step by step pays the same as doing it at once: 30, then 20, then 50 add up to the
    // 100 for three stars straight away.
    static constexpr Pay kTable[] = {{3, 0, 100}, {3, 1, 70}, {3, 2, 50},
                                     {2, 0, 50},  {2, 1, 20}, {1, 0, 30}};
    for (const Pay& p : kTable)
        if (p.stars == stars && p.stored == stored) return p.coins;
    return 0;
}

void StarsCounting::onCreate() {
    NameStarsLevel = keys::starsCountedOnLevel(keys::currentLevel.get());
}

void StarsCounting::onStart() {
    for (const ObjectRef* star : {&Star1, &Star2, &Star3})
        if (SceneObject* o = star->get()) o->setActive(false);
    startRoutine(IShowStars());
    checkReward();
}

Routine StarsCounting::IShowStars() {
    co_await wait(kStarInterval);
    if (SceneObject* o = Star1.get()) o->setActive(true);
    co_await wait(kStarInterval);
    if (SceneObject* o = Star2.get(); o && starscount > 1) o->setActive(true);
    co_await wait(kStarInterval);
    if (SceneObject* o = Star3.get(); o && starscount == 3) o->setActive(true);
}

void StarsCounting::checkReward() {
    int stored = NameStarsLevel.get();
    if (stored >= starscount) {
        if (Text* t = RT.get()) t->object().setActive(false);
        if (SceneObject* o = RCT.get()) o->setActive(true);
        paid = 0;
        return;
    }
    int reward = rewardFor(starscount, stored);
    if (Text* t = RT.get()) t->setText("REWARD + " + std::to_string(reward));
    keys::Coins.add(reward);
    if (SceneObject* o = AnimationCoins.get())
        if (auto* clips = o->get<ClipPlayer>()) clips->play();
    if (Text* t = PlusCoins.get()) t->setText("+ " + std::to_string(reward));
    // Raising the stored count is what makes the payment happen once: the same panel shown again
    // finds stored equal to starscount and pays 0.
    NameStarsLevel.set(starscount);
    paid = reward;
}

}  // namespace pb
