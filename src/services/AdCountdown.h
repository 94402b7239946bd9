#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;
class UiImage;

// The game's own advert card, as the advertising service shows it: it runs
// for `seconds` of real time (the game stands still meanwhile), showing the
// time left as a ring and a number. Closing it before the end skips the
// advert; after the end the close button collects the reward, and a card left
// open closes itself a little later. Either way the service is told once and
// the card goes.
class AdCountdown : public Component {
  public:
    uint64_t session = 0;  // the service's session of this card
    float seconds = 5;
    float closesItselfAfter = 2;  // seconds past the end
    Ref<UiImage> ring;
    Ref<Text> secondsText;
    Ref<Text> closeLabel;                // "SKIP" while running, "COLLECT" at the end
    std::vector<ObjectRef> shownAtEnd;   // the reward banner
    std::vector<ObjectRef> hiddenAtEnd;  // the timer, the line the banner replaces

    void onStart() override;
    void onFrame() override;
    // The close button.
    void Close();

    float timeLeft() const;
    bool ended() const { return ended_; }

  private:
    void end(bool watchedToEnd);
    double startedAt_ = -1;
    bool ended_ = false;
};

}  // namespace pb
