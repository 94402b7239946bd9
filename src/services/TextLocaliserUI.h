#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

class Text;

// Puts a text from the localisation table into the UI text of its own object.
// Scene data may give the key up front; game code switches it with SetValue.
class TextLocaliserUI : public Component {
  public:
    std::string key;

    void onStart() override;

    // Shows the text of `newKey` in the current language (empty when the key
    // is not in the table).
    void SetValue(const std::string& newKey);

  private:
    Text* text();
    bool missingReported_ = false;
};

}  // namespace pb
