#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "state/SputnikLesson.h"

namespace pb {

// The sputnik lesson of level 2 and the prompt of levels 2 and 3. The
// battle's controls ask it what it waits for and tell it what the player did;
// the lesson's own steps (its windows, camera and slow motion) come with the
// tutorial. One per battle scene: `instance` is the live one, and the flags
// (from SputnikLesson, which the battle reads) are cleared whenever one is
// created or removed, so that no battle inherits another's.
class TutorialSputnik : public Component, public SputnikLesson {
  public:
    static inline TutorialSputnik* instance = nullptr;

    ObjectRef firstSputnik;

    void onCreate() override;
    void onDestroy() override;

    // The sputnik button placed the lesson's sputnik; or the prompt's.
    void IfPressedSputnik() override;
    void IfPressedSputnik3() override;
    // The "0" ability button activated the lesson's ability.
    void IfPressedAbility() override;
    void AfterSettingAbility(Vec3 position) override;
    void AfterKilling() override;

  private:
    static void clearFlags();
};

}  // namespace pb
