#pragma once

#include "platform/engine/Component.h"
#include "state/SputnikLesson.h"

namespace pb {

// The scripted lesson of campaign level 2: the sputnik, its energy coins and
// the bus's first ability. One per battle scene.
class TutorialSputnik : public Component, public SputnikLesson {
  public:
    static inline TutorialSputnik* instance = nullptr;

    void onCreate() override;
    void onDestroy() override;

    // The lesson's ending comes with the lesson itself; until then the kill
    // it waits for changes nothing.
    void AfterKilling() override {}
};

}  // namespace pb
