#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace pb {

class SpriteRenderer;

// Lets an effect that lies on the ground (a scorch mark, an ice sheet, the
// flames of a patch) end gently: its particles stop emitting at stopAt, its
// sprites fade out from fadeFrom over fadeSeconds, and then it is removed.
class FadeAway : public Component {
  public:
    float stopAt = 5;
    float fadeFrom = 5;
    float fadeSeconds = 2;

    void onStart() override;
    void onFrame() override;

  private:
    struct Faded {
        Ref<SpriteRenderer> sprite;
        float alpha;
    };
    std::vector<Faded> sprites_;
    float age_ = 0;
    bool stopped_ = false;
    bool removed_ = false;
};

}  // namespace pb
