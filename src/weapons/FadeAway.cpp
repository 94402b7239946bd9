/*
 * Compares one running age with the stop, fade and removal times each frame.
 */
#include "weapons/FadeAway.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void FadeAway::onStart() {
    // The starting alpha is kept so that a half-transparent sprite fades from its own value.
    for (SpriteRenderer* s : object().getAllInChildren<SpriteRenderer>(true))
        sprites_.push_back({s, s->color.a});
}

void FadeAway::onFrame() {
    age_ += engine().clock().deltaTime();
    if (!stopped_ && age_ >= stopAt) {
        stopped_ = true;
        for (Particles* p : object().getAllInChildren<Particles>(true))
            p->stop();
    }
    // At the defaults, age 6 leaves 1 - (6 - 5) / 2 = 0.5 of each alpha; a fadeSeconds of 0 cuts
    // at fadeFrom without dividing by zero.
    float left = fadeSeconds > 0 ? 1 - std::clamp((age_ - fadeFrom) / fadeSeconds, 0.f, 1.f)
                                 : (age_ >= fadeFrom ? 0.f : 1.f);
    for (const Faded& f : sprites_)
        if (SpriteRenderer* s = f.sprite.get()) s->color.a = f.alpha * left;
    if (!removed_ && age_ >= std::max(stopAt, fadeFrom + fadeSeconds)) {
        removed_ = true;
        scene().destroy(&object());
    }
}

}  // namespace pb
