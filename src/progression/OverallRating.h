#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class StatsOfParameters;
class UiImage;

// The overall bar of the upgrade page: the mean of the parameter bars.
class OverallRating : public Component {
  public:
    Ref<UiImage> fillSprite;
    std::vector<Ref<StatsOfParameters>> stats;
    float currentRating = 0;

    void onFrame() override;
};

}  // namespace pb
