#include "tutorial/TutorialSputnik.h"

#include "platform/engine/Scene.h"

namespace pb {

void TutorialSputnik::onCreate() {
    if (instance && instance != this) {
        object().scene().destroy(&object());
        return;
    }
    instance = this;
    running = this;
}

void TutorialSputnik::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    running = nullptr;
}

}  // namespace pb
