#include "content/Content.h"

#include "content/AdCard.h"
#include "content/ContentKit.h"
#include "content/Services.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/EnemyParade.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SceneLevel.h"
#include "content/scenes/SoundBoard.h"
#include "content/templates/BusTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/WeaponTemplates.h"
#include "content/templates/WeaponTuning.h"
#include "platform/engine/Engine.h"
#include "platform/render/Gallery.h"
#include "platform/render/SortingLayers.h"

namespace pb {

void registerContent(Engine& engine) {
    // Back to front. The schools stand behind the street: enemies walk and the
    // bus flies in front of them.
    SortingLayers::set({"Background", "School", "Default", "dialog", "ONLYMENU+", "UI", "Overlay"});
    // Everything read from the tuning files lives as long as this engine.
    auto kit = std::make_shared<ContentKit>();
    auto weapons = std::make_shared<const WeaponTuning>(WeaponTuning::read());
    // An empty world with only the services, for tools and tests.
    engine.scenes().add("Empty", [](Scene& s) { placeServices(s); });
    registerAdCard(engine);
    registerBusTemplates(engine, kit, weapons);
    registerEnemyTemplates(engine, kit);
    registerWeaponTemplates(engine, kit, weapons);
    registerBattleScene(engine, kit);
    registerMenuScene(engine);
    registerSceneLevel(engine);
    registerGalleryScene(engine);
    registerSoundBoardScene(engine);
    registerEnemyParadeScene(engine, kit);
}

// The game opens on the main menu.
std::string defaultSceneName() {
    return "Menu";
}

}  // namespace pb
