/*
 * Carries a second-chance offer from the moment its panel appears until it is settled. Enabling
 * the watch button freezes the game clock and the sounds and starts ITimer, which takes the
 * controls away and counts real seconds. Watch asks for the advert; Refuse handles a refusal, a
 * timeout or an advert that did not finish, gives the game back and loses the battle. The
 * agreedToWatchAd here means the advert was asked for, while the one in BusController means the
 * offer is for the bus.
 */
#include "levels/SecondChanceButton.h"

#include <algorithm>
#include <cmath>

#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "levels/School.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "state/PauseFlags.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

template <class T>
T* findInScene(Scene& scene) {
    for (SceneObject* root : scene.roots())
        if (T* t = root->getInChildren<T>(true)) return t;
    return nullptr;
}

void pauseSounds(bool pause) {
    if (AudioManager* a = AudioManager::instance) {
        if (pause)
            a->PauseAllSounds();
        else
            a->UnPauseAllSounds();
    }
}

}  // namespace

SecondChanceButton* SecondChanceButton::WatchButton(Scene& scene) {
    // Casting a null pointer gives null again, so callers need just one check for both a missing
    // button and one of another type.
    return dynamic_cast<SecondChanceButton*>(watchButtonOf(scene));
}

void SecondChanceButton::takeOffer(Subject subject) {
    // This flag carries the subject through the whole offer: onEnable picks the question by it,
    // and Refuse decides by it whether the bus or the school is lost.
    BusController::agreedToWatchAd = subject == Subject::Bus;
    record = {true, subject == Subject::Bus ? "bus" : "school", "open"};
}

bool SecondChanceButton::isRefuseButton() const {
    return object().name.find('+') != std::string::npos;
}

void SecondChanceButton::onEnable() {
    // Both buttons appear with the panel; the watch button runs the offer.
    if (isRefuseButton()) return;
    // Cleared before the timer starts: a yes left from an earlier offer would hold the ring full
    // and keep the timeout from refusing.
    agreedToWatchAd = false;
    engine().clock().freeze();
    pauseSounds(true);
    // Taken from real time, because the game clock has just been frozen and would show no time
    // passing.
    openedAt_ = engine().clock().realTime();
    if (Text* q = question.get())
        q->setText(BusController::agreedToWatchAd ? questionForBus : questionForSchool);
    showTimeLeft();
    startRoutine(ITimer());
    // A run that decided how adverts end (--ad-result) has decided this
    // offer too: the advert is watched, and ends as the run said.
    if (AdManager::outcomeDecidedByRun()) Watch();
}

Routine SecondChanceButton::ITimer() {
    if (Player* p = findInScene<Player>(scene())) p->freeze = true;
    ManageCols(false);
    co_await waitReal(kOfferSeconds);
    // Once the player has asked for the advert, its end decides.
    if (!agreedToWatchAd) Refuse("timedOut");
}

void SecondChanceButton::showTimeLeft() {
    double elapsed = engine().clock().realTime() - openedAt_;
    // After 1.4 seconds 3.6 are left: the ring stands at 0.72 and the text, rounded up, shows 4.
    // The clamp keeps a late frame from going below 0.
    float left = std::clamp(kOfferSeconds - static_cast<float>(elapsed), 0.f, kOfferSeconds);
    if (agreedToWatchAd) left = kOfferSeconds;  // the ring holds while the advert loads
    if (UiImage* r = ring.get()) r->fillAmount = left / kOfferSeconds;
    if (Text* t = secondsLeft.get()) t->setText(std::to_string(static_cast<int>(std::ceil(left))));
}

void SecondChanceButton::onFrame() {
    if (!isRefuseButton()) showTimeLeft();
}

void SecondChanceButton::onTouchReleasedAsButton() {
    if (isRefuseButton())
        Refuse();
    else
        Watch();
}

void SecondChanceButton::ManageCols(bool param) {
    Scene& s = scene();
    if (Player* p = findInScene<Player>(s)) {
        p->freeze = !param;
        p->Enablejoystick(param);
    }
    if (FireButton* fire = findInScene<FireButton>(s)) {
        fire->setEnabled(param);
        if (SceneObject* o = &fire->object())
            if (Button* b = o->get<Button>()) b->setInteractable(param);
    }
    // Cleared both when the controls go and when they return, so a press begun before the switch
    // does not carry over it.
    FireButton::Pressed = false;
    Player::Pressed = false;
    PauseFlags::GameIsFreezed = !param;
    for (const ObjectRef& ref : colsToManage) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (Collider* c : o->getAll<Collider>())
            c->setEnabled(param);
        if (Button* b = o->get<Button>()) b->setInteractable(param);
    }
}

void SecondChanceButton::Watch() {
    // A second tap, or one after the panel has closed, does nothing, so one offer asks for at most
    // one advert.
    if (!OfferOpen(scene()) || agreedToWatchAd) return;
    // Set before the advert is asked for, so that ITimer running out meanwhile does not refuse the
    // offer.
    agreedToWatchAd = true;
    if (SecondChanceButton* w = WatchButton(scene())) w->record.outcome = "watching";
    // No network or no advert ready: there is nothing to wait for.
    if (!AdManager::PlayRewardedVideoAd()) Refuse("notShown");
}

void SecondChanceButton::Refuse(const std::string& outcome) {
    Scene& s = scene();
    SceneObject* panel = Panel(s);
    // A closed panel means the offer is already settled. This lets the timeout, a tap and a late
    // advert result all call Refuse, while only the first one loses the battle.
    if (!panel || !panel->activeInHierarchy()) return;
    agreedToWatchAd = false;
    // The clock, sounds and controls come back before the loss is played out, so the death of the
    // bus or school runs in a moving game.
    engine().clock().unfreeze();
    pauseSounds(false);
    PlayerController::HealedByWatchingAd = true;
    ManageCols(true);
    if (SecondChanceButton* w = WatchButton(s)) w->record.outcome = outcome;
    Log::info("SECOND CHANCE: " + outcome);

    if (BusController::agreedToWatchAd) {
        BusController::agreedToWatchAd = false;
        SceneObject* bus = s.findWithTag("BUS");
        if (BusController* b = bus ? bus->get<BusController>() : nullptr) b->DeathActions();
        // The bus branch sets Lost itself; in the school branch DestroyCenter does it.
        PlayerController::Lost = true;
    } else {
        for (SceneObject* school : s.findAllWithTag("school"))
            if (school->name == "Center")
                if (School* c = school->get<School>()) {
                    c->DestroyCenter();
                    break;
                }
    }
    panel->setActive(false);
}

void SecondChanceButton::AdvertWatched(Scene& scene) {
    // Changes the record only. The panel, clock and controls stay as they are until the reward is
    // given.
    if (SecondChanceButton* w = WatchButton(scene)) w->record.outcome = "watched";
}

void SecondChanceButton::AdvertNotWatched(Scene& scene, const std::string& outcome) {
    if (SecondChanceButton* w = WatchButton(scene)) w->Refuse(outcome);
}

nlohmann::json SecondChanceButton::stateJson(Scene& scene) {
    nlohmann::json j;
    SecondChanceButton* w = WatchButton(scene);
    j["offered"] = w && w->record.offered;
    j["for"] = w && w->record.offered ? w->record.subject : "";
    j["outcome"] = w ? w->record.outcome : "";
    j["open"] = OfferOpen(scene);
    return j;
}

}  // namespace pb
