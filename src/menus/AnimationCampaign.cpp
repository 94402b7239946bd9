/*
 * Plays an endless show in one coroutine. Each round bombs three times, once per level marker, and
 * the fireworks it leaves at the markers stay until the round ends. A missing animator, marker or
 * template drops its own effect only; the waits still run, so the rhythm holds.
 */
#include "menus/AnimationCampaign.h"

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/RectTransform.h"

namespace pb {

// A copy of the template beside `at`, in its place.
SceneObject* AnimationCampaign::spawnAt(const std::string& templateName, SceneObject* at) {
    if (!at) return nullptr;
    SceneObject* o = engine().templates().spawnAsBuilt(templateName, at->parent());
    if (!o) return nullptr;
    auto* rt = o->get<RectTransform>();
    auto* where = at->get<RectTransform>();
    if (rt && where) rt->setAnchoredPosition(where->anchoredPosition());
    return o;
}

Routine AnimationCampaign::Show() {
    auto playDefault = [this] {
        if (auto* clips = object().get<ClipPlayer>()) clips->play();
    };
    playDefault();
    co_await wait(0.8f);
    for (;;) {
        // The list is new each round, so the cleanup below touches only this round's fireworks;
        // the projectiles are not tracked here.
        std::vector<ObjectRef> fireworks;
        ObjectRef levels[3] = {level1, level2, level3};
        for (int k = 0; k < 3; ++k) {
            if (Animator* a = characters.get()) a->setTrigger("IsFiringBomb");
            co_await wait(0.5f);
            spawnAt(projectile, point.get());
            co_await wait(0.5f);
            spawnAt(projectile, point.get());
            if (SceneObject* f = spawnAt(firework, levels[k].get())) fireworks.emplace_back(f);
            co_await wait(0.2f);
            // The third turn rests less: 2.5 + 2.5 + 2.2 seconds of waits, plus the 0.8 below,
            // make a round of about 8 seconds.
            co_await wait(k < 2 ? 1.3f : 1.f);
        }
        for (const ObjectRef& f : fireworks)
            if (SceneObject* o = f.get()) object().scene().destroy(o);
        playDefault();
        co_await wait(0.8f);
    }
}

}  // namespace pb
