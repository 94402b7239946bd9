#include "levels/Coins.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace pb {

void Coins::onFrame() {
    if (auto* t = object().get<Text>()) t->setText(std::to_string(Prefs::getInt("Coins")));
}

void Coins::PlayAnimation() {
    if (auto* a = object().get<Animator>()) a->setTrigger("PLAY");
}

}  // namespace pb
