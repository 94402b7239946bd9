#include "content/Content.h"

#include "content/Services.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/EnemyParade.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SceneLevel.h"
#include "content/scenes/SoundBoard.h"
#include "content/templates/BusTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/WeaponTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/render/Gallery.h"
#include "platform/render/SortingLayers.h"

namespace pb {

void registerContent(Engine& engine) {
    // Back to front. The schools stand behind the street: enemies walk and the
    // bus flies in front of them.
    SortingLayers::set({"Background", "School", "Default", "dialog", "ONLYMENU+", "UI", "Overlay"});
    // An empty world with only the services, for tools and tests.
    engine.scenes().add("Empty", [](Scene& s) { placeServices(s); });
    registerBusTemplates(engine);
    registerEnemyTemplates(engine);
    registerWeaponTemplates(engine);
    registerBattleScene(engine);
    registerMenuScene(engine);
    registerSceneLevel(engine);
    registerGalleryScene(engine);
    registerSoundBoardScene(engine);
    registerEnemyParadeScene(engine);
}

// The game opens on the main menu.
std::string defaultSceneName() {
    return "Menu";
}

}  // namespace pb
