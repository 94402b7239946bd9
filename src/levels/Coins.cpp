#include "levels/Coins.h"

#include "platform/render/Animator.h"

namespace pb {

void Coins::PlayAnimation() {
    if (auto* a = object().get<Animator>()) a->setTrigger("PLAY");
}

}  // namespace pb
