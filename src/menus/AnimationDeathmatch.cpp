/*
 * Loops a two-bomb show in one coroutine. A round triggers the animator, bursts over the first
 * enemy and then the second, updates the wave text and replays the object's default clip. Its
 * waits add up to about 4 seconds.
 */
#include "menus/AnimationDeathmatch.h"

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pb {

void AnimationDeathmatch::burst(SceneObject* at, float grow) {
    if (!at) return;
    auto* where = at->get<RectTransform>();
    for (const std::string* name : {&particle, &blood}) {
        SceneObject* o = engine().templates().spawnAsBuilt(*name, at->parent());
        if (!o) continue;
        if (auto* rt = o->get<RectTransform>()) {
            if (where) rt->setAnchoredPosition(where->anchoredPosition());
            // Comparing addresses tells the two members apart even if they hold the same template
            // name. A grow of 25 adds 0.25 to both axes, so scale 1 becomes 1.25.
            if (name == &particle) rt->setLocalScale(rt->localScale() + Vec2{grow, grow} / 100.f);
        }
    }
}

Routine AnimationDeathmatch::Show() {
    auto playDefault = [this] {
        if (auto* clips = object().get<ClipPlayer>()) clips->play();
    };
    wavecount = 1;
    playDefault();
    co_await wait(1.4f);
    for (;;) {
        if (Animator* a = characters.get()) a->setTrigger("IsFiringBomb");
        co_await wait(0.5f);
        burst(enemy0.get(), kGrowFirst);
        co_await wait(0.5f);
        burst(enemy1.get(), kGrowSecond);
        co_await wait(0.1f);
        co_await wait(1.5f);
        if (Text* t = text.get()) t->text = "Wave: " + std::to_string(wavecount);
        // The text is written before this step, so the first round shows "Wave: 1" and the field
        // then stays one ahead.
        ++wavecount;
        playDefault();
        co_await wait(1.4f);
    }
}

}  // namespace pb
