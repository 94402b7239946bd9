/*
 * Disables the component, then destroys its tab; a repeated call finds none left.
 */
#include "menus/tabManager.h"

#include "platform/engine/Scene.h"

namespace pb {

void tabManager::deleteTab() {
    setEnabled(false);
    if (SceneObject* t = tab.get()) object().scene().destroy(t);
    tab.reset();
}

}  // namespace pb
