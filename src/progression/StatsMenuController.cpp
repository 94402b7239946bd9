#include "progression/StatsMenuController.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "services/RankManager.h"

namespace pb {
namespace {

void showRankPicture(const ObjectRef& holder, int rank) {
    if (SceneObject* h = holder.get())
        if (SceneObject* picture = h->child(static_cast<size_t>(rank - 1)))
            picture->setActive(true);
}

}  // namespace

void StatsMenuController::onStart() {
    const int rank = keys::currentRank.get();
    if (rank >= 1) {
        showRankPicture(RankSelectionUpper, rank);
        showRankPicture(RankSelectionLeft, rank);
        if (rank <= RankManager::kMaxRank - 1) showRankPicture(RankSelectionRight, rank + 1);
    }

    const int xp = keys::currentXP.get();
    const int next = RankManager::GetNextRankXP();
    Log::info(std::to_string(xp) + "   " + std::to_string(next));
    // The lifetime total over the next mark: the bar does not empty at a rank
    // change, and is full from the last rank on. A fill stays within 0..1.
    if (UiImage* fill = fillImage.get())
        fill->fillAmount = std::clamp(static_cast<float>(xp) / static_cast<float>(next), 0.f, 1.f);

    if (Text* t = txt1.get())
        t->setText("TOTAL ENEMIES KILLED: " + std::to_string(keys::enemiesKilled.get()));
    if (Text* t = txt2.get())
        t->setText("MAX WAVES PASSED: " + std::to_string(keys::maxWavesPassed.get()));
}

}  // namespace pb
