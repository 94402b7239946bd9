/*
 * Sums the parameter bars' shares each frame and shows a quarter of the sum: four bars at 0.5 fill
 * half.
 */
#include "progression/OverallRating.h"

#include "platform/ui/UiImage.h"
#include "progression/StatsOfParameters.h"

namespace pb {

void OverallRating::onFrame() {
    for (const Ref<StatsOfParameters>& s : stats)
        if (StatsOfParameters* bar = s.get()) currentRating += bar->share();
    if (UiImage* image = fillSprite.get()) image->fillAmount = currentRating * 0.25f;
    currentRating = 0;
}

}  // namespace pb
