#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Runs the enemy parade, a scene for looking at the enemies: spawns them at the
// two edges on a timetable that repeats, the way the battle's spawners do, and
// kills some of them on the way, each with its own choice of extras, so that
// walking, hitting and dying can all be seen at once.
class EnemyParadeController : public Component {
  public:
    struct Entry {
        float time = 0;    // seconds into each round
        std::string kind;  // the template
        bool right = false;
        // Dies on reaching this x (never: NaN), with these extras.
        float killX = std::numeric_limits<float>::quiet_NaN();
        bool impact = false, blood = false, stamp = false;
    };

    std::vector<Entry> timetable;
    float roundSeconds = 20;
    float leftX = -20.7f, rightX = 15.8f, y = -4.4f;
    int drawOrderBand = 300;  // later enemies draw in front, as in battle

    void onStart() override;
    void onFrame() override;

    int spawned() const { return spawned_; }

  private:
    struct Walker {
        ObjectRef root;
        Entry entry;
    };
    void spawn(const Entry& e);
    double start_ = 0;
    int round_ = 0;
    size_t next_ = 0;
    int spawned_ = 0;
    std::vector<Walker> walkers_;
};

}  // namespace pb
