#include "services/TextLocaliserUI.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "services/LocalisationSystem.h"

namespace pb {

void TextLocaliserUI::onStart() {
    if (!key.empty()) SetValue(key);
}

void TextLocaliserUI::SetValue(const std::string& newKey) {
    // Kept, so a key set by game code before the first frame is not replaced
    // by the scene's one.
    key = newKey;
    if (Text* t = text()) t->setText(LocalisationSystem::GetLocalisedValue(newKey));
}

Text* TextLocaliserUI::text() {
    Text* t = object().get<Text>();
    if (!t && !missingReported_) {
        missingReported_ = true;
        Log::error("TextLocaliserUI on " + object().name + " has no Text to show its text in");
    }
    return t;
}

}  // namespace pb
