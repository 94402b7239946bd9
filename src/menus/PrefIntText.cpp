/*
 * Compares the label with the stored integer each frame and assigns it only on a difference, so
 * code that changes the key need not notify it.
 */
#include "menus/PrefIntText.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace pb {

void PrefIntText::onFrame() {
    if (auto* t = object().get<Text>()) {
        std::string s = prefix + std::to_string(key.get());
        if (t->text != s) t->text = s;
    }
}

}  // namespace pb
