#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/services/LocalAdService.h"

namespace pb {

// The one bridge between the game and the advertising service: initialises
// it, asks for the rewarded advert, stops the game and its sounds while one
// plays, and hands out the reward of an advert watched to the end. Whoever
// asks marks itself first (the chest button, the second chance); the chest's
// mark is looked at first, so one advert pays one reward. One instance lives
// across scene loads.
class AdManager : public Component, public LocalAdService::Listener {
  public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // Scene data (from the data folder).
    std::string playStoreGameId;  // the Android store build's identifier
    std::string otherGameId;      // every other build's
    bool isTestMode = true;
    // Set when created: this is the Android store build.
    bool isTargetPlayStore = false;

    static inline AdManager* instance = nullptr;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Shows the rewarded advert when the network is there and the placement
    // is ready; true when it was asked for (its end comes later, through the
    // service), false when nothing will come.
    static bool PlayRewardedVideoAd();
    // The run decided how every advert ends (headless runs and tests): an
    // offer of an advert is taken at once.
    static bool outcomeDecidedByRun();

    void onAdsReady(const std::string& placement) override;
    void onAdsDidStart(const std::string& placement) override;
    void onAdsDidFinish(const std::string& placement, LocalAdService::ShowResult result) override;
    void onAdsDidError(const std::string& message) override;

    const std::string& gameId() const { return isTargetPlayStore ? playStoreGameId : otherGameId; }
    static LocalAdService* service();

  private:
    void resumeGame();
};

}  // namespace pb
