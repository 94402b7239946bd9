/*
 * Routes the results of rewarded adverts to the feature that asked for one. The first instance
 * survives scene loads and registers itself as the service's listener; PlayRewardedVideoAd only
 * makes the request, and the outcome arrives through the callbacks. These learn who asked from the
 * static agreedToWatchAd marks on other classes. Starting an advert freezes the clock and pauses
 * sounds; a finish or an error undoes both through resumeGame.
 */
#include "services/AdManager.h"

#include "bus/BusController.h"
#include "levels/School.h"
#include "levels/SecondChanceButton.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "prefs/PrefKeys.h"
#include "progression/BuyChest.h"
#include "services/AudioManager.h"

namespace pb {

LocalAdService* AdManager::service() {
    return Engine::exists() ? Engine::current().system<LocalAdService>() : nullptr;
}

void AdManager::onCreate() {
    isTargetPlayStore = Device::androidStoreBuild();
    if (instance && instance != this) {
        // A later scene brought its own copy: the first one stays.
        object().scene().destroy(&object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void AdManager::onStart() {
    // A duplicate marked for destruction must not take the listener's place from the surviving
    // instance.
    if (instance != this) return;
    LocalAdService* s = service();
    if (!s) {
        Log::error("No advertising service is set up; no adverts can be shown");
        return;
    }
    s->setListener(this);
    s->initialize(gameId(), isTestMode);
}

void AdManager::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // Cleared only while it is still this object, so a listener set later by someone else stays.
    if (LocalAdService* s = service(); s && s->listener() == this) s->setListener(nullptr);
}

bool AdManager::PlayRewardedVideoAd() {
    LocalAdService* s = service();
    // Without an instance nobody here would act on the outcome, so the advert is not shown.
    if (!s || !instance || !Device::networkReachable() || !s->isReady(kRewardedPlacement))
        return false;
    s->show(kRewardedPlacement);
    return true;
}

bool AdManager::outcomeDecidedByRun() {
    LocalAdService* s = service();
    return s && s->outcome() != LocalAdService::Outcome::Player;
}

void AdManager::onAdsReady(const std::string&) {}

void AdManager::onAdsDidStart(const std::string&) {
    engine().clock().freeze();
    if (AudioManager* a = AudioManager::instance) a->PauseAllSounds();
}

void AdManager::resumeGame() {
    engine().clock().unfreeze();
    if (AudioManager* a = AudioManager::instance) a->UnPauseAllSounds();
}

void AdManager::onAdsDidFinish(const std::string& placement, LocalAdService::ShowResult result) {
    using R = LocalAdService::ShowResult;
    Scene& s = scene();
    if (result == R::Finished && placement == kRewardedPlacement) {
        if (BuyChest::agreedToWatchAd) {
            // The mark is cleared after this loop, so it is still set when the first
            // AfterWatchingAd is called.
            for (SceneObject* root : s.roots())
                for (BuyChest* chest : root->getAllInChildren<BuyChest>(true))
                    if (chest->ChestName == keys::OrdinaryChestCount.name()) {
                        Log::info("AFTER WATCHING MENU AD!!!!!!");
                        chest->AfterWatchingAd();
                    }
            BuyChest::agreedToWatchAd = false;
        } else if (SecondChanceButton::agreedToWatchAd) {
            SecondChanceButton::AdvertWatched(s);
            // The bus's own mark tells the two second chances apart: when set, the bus is revived;
            // otherwise the school named Center is.
            if (BusController::agreedToWatchAd) {
                BusController::agreedToWatchAd = false;
                SceneObject* bus = s.findWithTag("BUS");
                if (BusController* b = bus ? bus->get<BusController>() : nullptr) b->Revive();
            } else {
                for (SceneObject* school : s.findAllWithTag("school"))
                    if (school->name == "Center")
                        if (School* c = school->get<School>()) c->ReviveSchool();
            }
            if (AudioManager* a = AudioManager::instance) a->UnPauseAllInGameMusic();
        }
    } else if (result != R::Finished) {
        Log::info(result == R::Skipped ? "SKIPPED THE AD" : "FAILED TO WATCH THE AD");
        if (BuyChest::agreedToWatchAd) {
            BuyChest::agreedToWatchAd = false;
        } else if (SecondChanceButton::agreedToWatchAd) {
            // The offer ends as a refusal, for what it was made for.
            SecondChanceButton::AdvertNotWatched(s, result == R::Skipped ? "skipped" : "failed");
            // A mark left set here would make a later second chance revive the bus when it was
            // offered for the school.
            BusController::agreedToWatchAd = false;
            BuyChest::agreedToWatchAd = false;
        }
    }
    resumeGame();
}

void AdManager::onAdsDidError(const std::string& message) {
    // Here the game resumes before the refusal is handled, while onAdsDidFinish resumes it last.
    resumeGame();
    if (BuyChest::agreedToWatchAd) {
        BuyChest::agreedToWatchAd = false;
    } else if (SecondChanceButton::agreedToWatchAd) {
        Log::info("ADVERT ERROR: " + message);
        SecondChanceButton::AdvertNotWatched(scene(), "error");
        BusController::agreedToWatchAd = false;
        BuyChest::agreedToWatchAd = false;
        if (AudioManager* a = AudioManager::instance) a->UnPauseAllInGameMusic();
    }
}

}  // namespace pb
