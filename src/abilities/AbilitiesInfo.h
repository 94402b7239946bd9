#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class TextLocaliserUI;

// The content of the abilities tab: one page per bus, a picture and a
// localised description, shown for the bus whose pages are open.
class AbilitiesInfo : public Component {
  public:
    std::vector<ObjectRef> sprites;         // one picture per bus
    std::vector<std::string> descriptions;  // one localisation key per bus
    Ref<TextLocaliserUI> description;

    void onEnable() override { OnStart(); }
    void OnStart();
};

}  // namespace pb
