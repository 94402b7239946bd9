/*
 * Writes the stored balance to the text on every frame, so a payment made anywhere shows up
 * without a call.
 */
#include "levels/Coins.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "prefs/PrefKeys.h"

namespace pb {

void Coins::onFrame() {
    if (auto* t = object().get<Text>()) t->setText(std::to_string(keys::Coins.get()));
}

void Coins::PlayAnimation() {
    if (auto* a = object().get<Animator>()) a->setTrigger("PLAY");
}

}  // namespace pb
