/*
 * Destroys the shown bubble and clears the link, so a repeated call does nothing.
 */
#include "enemies/DialogSystem.h"

#include "platform/engine/Scene.h"

namespace pb {

void DialogSystem::DestroyDialogWindow() {
    if (SceneObject* bubble = DialogWindow.get()) object().scene().destroy(bubble);
    DialogWindow.reset();
}

}  // namespace pb
