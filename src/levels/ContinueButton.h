#pragma once

#include "progression/VipChestReward.h"

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "state/ResultsScreen.h"

namespace pb {

class Text;

// The results screen of a won campaign level or a finished deathmatch run:
// it pays the coins, the chest and the experience, plays the stars with
// their one-time prizes, asks for the level's local achievements and leads
// on to the next level, the next run or the menu. The battle camera sets its
// flags (moveUI, isPassedLevel) when the battle ends; while `moveUI` is set, the battle UI in
// `gosToMove` slides to the height of `pointToMove`.
class ContinueButton : public ResultsScreen {
  public:
    struct DeathMatchPrefabs {
        ObjectRef Container;
        Ref<Text> coinsRewardTxt, chestRewardTxt, greetingsTxt;
    };
    struct CampaignPrefabs {
        // Each star: its second child is the lit star, its third the burst.
        std::array<ObjectRef, 3> stars;
        ObjectRef Container;
        Ref<Text> coinsRewardTxt, chestRewardTxt;
        ObjectRef EpicVictory;
    };

    // Scene data.
    ObjectRef exitButton, coins, backGround;
    std::vector<ObjectRef> gosToMove;
    ObjectRef pointToMove;
    DeathMatchPrefabs deathmatch;
    CampaignPrefabs campaign;
    // The slide runs in world units; UI objects measure their positions in
    // this many canvas units per world unit.
    float unitsPerWorldUnit = 1;

    bool starsPlayed = false;
    static inline bool FinalMenuIsStarted = false;

    static constexpr float kSlideSpeed = 2;  // world units per second
    static constexpr int kLastLevel = 40;
    static constexpr int kStarPrize = 100, kStarXP = 25, kLeastReward = 25;
    static constexpr int kRecordXP = 100, kNoRecordXP = 20;

    // What the screen did, for the --state summary.
    struct Record {
        bool shown = false;
        int stars = 0;  // the stars the sequence played
        int coinsPaid = 0;
        int chestPaid = 0;
        int vipChestPaid = 0;
        int experience = 0;
        std::vector<std::string> achievementsRequested;
        std::string greeting;
        std::string continuedTo;  // the scene the continue button led to
    };
    Record record;
    // Scene data: which wins pay a VIP chest.
    VipChestReward vipChests;

    void onStart() override { FinalMenuIsStarted = false; }
    void onFrame() override;
    void onTouchReleasedAsButton() override { Continue(); }

    // Shows the results screen.
    void SetFinalMenu() override;
    // The continue button was pressed.
    void Continue();

    nlohmann::json stateJson() const;

  private:
    Routine IFinalMenu();
    Routine IStars();
    Routine ILeave(std::string sceneName, bool nextLevel);
    void campaignResults();
    void deathmatchResults();
    void requestLocalAchievements();
    void showCoins(int amount);
    void addXP(int amount);

    int coinsShown_ = 0;  // the counter as drawn, counting up to coinsTarget_
    int coinsTarget_ = 0;
    float coinsStep_ = 0;  // carried fraction of the count-up
    float coinsRate_ = 0;  // coins a second
    bool leaving_ = false;
};

}  // namespace pb
