#pragma once

#include <vector>

namespace pb {

class Engine;
class Scene;
class SceneObject;

// The shop of the menu: the chest panels and bus pages of the carousel, the
// bus models, the upgrade page, the chest window and its prizes. Prices and
// bars come from data/shop.json.
void registerShopTemplates(Engine& engine);
// The upgrade page's four sliding parts, the confetti and the bus templates
// holder the value bars read; built over the shop page.
void buildUpgradePage(Scene& s, SceneObject& canvasRoot);
// The chest window, over everything else.
void buildChestWindow(Scene& s, SceneObject& canvasRoot);
// The campaign levels whose first three-star win pays a VIP chest.
std::vector<int> vipChestLevels();

}  // namespace pb
