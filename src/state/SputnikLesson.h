#pragma once

namespace pb {

// The sputnik lesson of level 2 as the battle sees it. The lesson itself
// (tutorial/TutorialSputnik) sits above everything it teaches; the parts
// that move it on (here: the kill that ends it) reach the running lesson
// through this.
class SputnikLesson {
  public:
    virtual ~SputnikLesson() = default;

    // The lesson of this battle, or nullptr when none runs.
    static inline SputnikLesson* running = nullptr;

    // Waiting for the final kill.
    bool isReadyToKill = false;
    // The kill the lesson waited for.
    virtual void AfterKilling() = 0;
};

}  // namespace pb
