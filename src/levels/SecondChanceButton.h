#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "state/SecondChance.h"

namespace pb {

class Scene;
class Text;
class UiImage;

// The second chance of a campaign battle: when the bus dies or the centre
// school falls, a panel stops the game and offers a rewarded advert that
// revives the bus or repairs the school. The panel is the first child of the
// object tagged "Secondchance"; its two buttons carry this component, the
// refuse button with a "+" in its name. The watch button runs the offer: it
// stops the game, takes the controls away and gives the player five real
// seconds, shown as a shrinking ring.
//
// An advert that does not come to its end (skipped, failed, an error, or one
// that cannot be shown at all) ends the offer as a refusal does: the battle
// is lost and the game goes on, never left standing with the controls away.
class SecondChanceButton : public Component, public SecondChance {
  public:
    // Scene data.
    std::vector<ObjectRef> colsToManage;  // touch targets switched off while open
    Ref<UiImage> ring;                    // the watch button: the time left, as a ring
    Ref<Text> secondsLeft;                // the watch button: the whole seconds left
    Ref<Text> question;                   // the watch button: what the advert would save
    std::string questionForBus, questionForSchool;

    static constexpr float kOfferSeconds = 5;  // real seconds

    // What this battle's offer was, for the --state summary (kept on the
    // watch button; a new battle scene starts with a fresh one).
    struct Record {
        bool offered = false;
        std::string subject;  // "bus" or "school"
        // "open", "watching", "watched", "refused", "timedOut", "skipped",
        // "failed", "error" or "notShown"
        std::string outcome;
    };
    Record record;

    // Offer, OfferOpen, Panel and agreedToWatchAd come from SecondChance.
    static SecondChanceButton* WatchButton(Scene& scene);
    // The advert of the offer came to its end (the reward follows).
    static void AdvertWatched(Scene& scene);
    // The advert of the offer did not come to its end: the offer ends as
    // refused, with this outcome.
    static void AdvertNotWatched(Scene& scene, const std::string& outcome);
    static nlohmann::json stateJson(Scene& scene);

    void onEnable() override;
    void onFrame() override;
    void onTouchReleasedAsButton() override;

    // false takes the controls away (the bus hovers, no firing, no joystick,
    // the game-frozen flag set, `colsToManage` off); true gives them back.
    void ManageCols(bool param) override;
    void Watch();
    void Refuse(const std::string& outcome = "refused");

    bool isRefuseButton() const override;

  protected:
    void takeOffer(Subject subject) override;

  private:
    Routine ITimer();
    void showTimeLeft();
    double openedAt_ = 0;
};

}  // namespace pb
