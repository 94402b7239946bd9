#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace pb {

// Small coin rewards for how a campaign level was played, shown as banners
// on the results screen. The results screen decides which were earned and
// asks for them here, one call each; this keeps the requests in order, to be
// shown and paid one after another.
class LocalAchievementsManager : public Component {
  public:
    enum class LocalAchievements {
        UNDAMAGED = 0,
        PRISTINE = 1,
        PACIFIST = 2,
        MULTIKILL = 3,
        HARDCORE = 4,
        COLLECTOR = 5,
        ALL = 6,
    };

    static inline LocalAchievementsManager* instance = nullptr;

    // The achievements asked for, in order (a MULTIKILL with its count).
    struct Request {
        LocalAchievements achievement = LocalAchievements::ALL;
        int count = 0;
    };
    std::vector<Request> queue;

    void onCreate() override;
    void onDestroy() override;

    void ActivateLocalAchievement(LocalAchievements achievement, bool addToQueue);
    void ActivateLocalAchievementMULTIKILL(int count, bool addToQueue);

    static std::string nameOf(LocalAchievements achievement);
};

}  // namespace pb
