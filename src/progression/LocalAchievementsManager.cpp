/*
 * Holds the one live manager in a static pointer and collects achievement requests in a queue that
 * grows at the back, so the requests stay in the order they were made. Both activation methods add
 * to that same queue.
 */
#include "progression/LocalAchievementsManager.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace pb {

void LocalAchievementsManager::onCreate() {
    if (instance && instance != this) {
        // The whole object goes, and returning here leaves the pointer on the manager that came
        // first.
        object().scene().destroy(&object());
        return;
    }
    instance = this;
}

void LocalAchievementsManager::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving manager.
    if (instance == this) instance = nullptr;
}

void LocalAchievementsManager::ActivateLocalAchievement(LocalAchievements achievement,
                                                        bool addToQueue) {
    if (addToQueue) queue.push_back({achievement, 0});
}

void LocalAchievementsManager::ActivateLocalAchievementMULTIKILL(int count, bool addToQueue) {
    // The count travels with its request, so two multikills keep separate counts.
    if (addToQueue) queue.push_back({LocalAchievements::MULTIKILL, count});
}

std::string LocalAchievementsManager::nameOf(LocalAchievements achievement) {
    switch (achievement) {
        case LocalAchievements::UNDAMAGED:
            return "UNDAMAGED";
        case LocalAchievements::PRISTINE:
            return "PRISTINE";
        case LocalAchievements::PACIFIST:
            return "PACIFIST";
        case LocalAchievements::MULTIKILL:
            return "MULTIKILL";
        case LocalAchievements::HARDCORE:
            return "HARDCORE";
        case LocalAchievements::COLLECTOR:
            return "COLLECTOR";
        case LocalAchievements::ALL:
            break;
    }
    return "ALL";
}

}  // namespace pb
