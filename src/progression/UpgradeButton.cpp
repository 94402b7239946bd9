/*
 * Opens the upgrade page of one bus. At start the button gathers the page's objects by tag, works
 * out its bus from the name of the page it sits on, and goes grey if that bus is not owned. A
 * release then builds the bus model, plays the opening clips, publishes the bus index in a static
 * and restarts the parameter and alteration buttons. The page flag and the built model are static
 * too, so all upgrade buttons share them.
 */
#include "progression/UpgradeButton.h"

#include <charconv>

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "menus/PlayCampaign.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/BuyAlteration.h"
#include "progression/BuySkin.h"
#include "progression/ShopRules.h"
#include "progression/UpgradeParameter.h"

namespace pb {

void UpgradeButton::onStart() {
    isClickable = true;
    // The flag is static and outlives the scene's objects; left true, it would make the release
    // handler ignore presses.
    currentPageIsUpgrade = false;
    Scene& s = object().scene();
    shop = s.findWithTag("Shop");
    upgradeBack = s.findWithTag("UpgradeBack");
    upgradeBackGround = s.findWithTag("UpgradeBackGround");
    upgradeStatistics = s.findWithTag("UpgradeStatistics");
    upgradePoint = s.findWithTag("UpgradePoint");
    abilitiesButton = s.findWithTag("AbilitiesButton");
    upgradeParameterButtons.clear();
    buyAlteraionButtons.clear();
    // The page's buttons wait out of sight, so inactive ones count too.
    for (SceneObject* root : s.roots()) {
        for (UpgradeParameter* p : root->getAllInChildren<UpgradeParameter>(true))
            if (p->object().tag == "UpgradeParameter")
                upgradeParameterButtons.push_back(&p->object());
        for (BuyAlteration* a : root->getAllInChildren<BuyAlteration>(true))
            if (a->object().tag == "BuyAlt") buyAlteraionButtons.push_back(&a->object());
    }
    BuySkin* skin = buySkin.get();
    // The page is two levels above the skin button, and its name starts with the bus index.
    SceneObject* page =
        skin && skin->object().parent() ? skin->object().parent()->parent() : nullptr;
    int index = 0;
    // Only leading digits are read, so "3" gives 3; a name without them leaves the index at 0.
    if (page) std::from_chars(page->name.data(), page->name.data() + page->name.size(), index);
    thisBusIndex = shop::validBus(index) ? index : 0;
    // A control name set beforehand is kept.
    if (auto* b = object().get<Button>(); b && b->control.empty())
        b->control = "Upgrade" + std::to_string(thisBusIndex);
    if (!shop::busOwned(thisBusIndex)) {
        isClickable = false;
        setTouchable(false, kGrey);
    }
}

void UpgradeButton::setTouchable(bool on, float colour) {
    if (auto* b = object().get<Button>()) b->setInteractable(on);
    Color c{colour, colour, colour, 1};
    // Only the colour changes; the image and the label keep their own alpha.
    if (auto* image = object().get<UiImage>()) image->color = Color{c.r, c.g, c.b, image->color.a};
    if (SceneObject* first = object().child(0))
        if (auto* t = first->get<Text>()) t->color = Color{c.r, c.g, c.b, t->color.a};
}

void UpgradeButton::ActivateButton() {
    // The release handler tests this flag itself, so making the button interactable would not be
    // enough.
    isClickable = true;
    setTouchable(true, 1);
}

void UpgradeButton::onTouchReleasedAsButton() {
    if (PlayCampaign::currentPageIsLevelSelection || !Buttons::AbleToClick || !isClickable ||
        currentPageIsUpgrade)
        return;
    CreateBus();
    currentPageIsUpgrade = true;
    menu::playClip(abilitiesButton.get(), "AbilitiesAppear");
    menu::playClip(shop.get(), "ShopSwipe2");
    menu::playClip(upgradeBack.get());
    menu::playClip(upgradeBackGround.get());
    menu::playClip(upgradeStatistics.get());
    menu::playClip(upgradePoint.get());
    // Set before the buttons below restart, so that during their OnStart the index already names
    // this page's bus.
    currentBusIndex = thisBusIndex;
    for (const ObjectRef& r : upgradeParameterButtons)
        if (SceneObject* o = r.get())
            if (auto* p = o->get<UpgradeParameter>()) p->OnStart();
    for (const ObjectRef& r : buyAlteraionButtons)
        if (SceneObject* o = r.get())
            if (auto* a = o->get<BuyAlteration>()) a->OnStart();
}

void UpgradeButton::CreateBus() {
    if (SceneObject* old = createdBus.get()) object().scene().destroy(old);
    // Cleared at once, so the early returns below do not leave a reference to the destroyed model.
    // The old model may have been built by another bus's button.
    createdBus = {};
    BuySkin* skin = buySkin.get();
    SceneObject* point = upgradePoint.get();
    if (!skin || !point || skin->busInfo.modelOfTheBus.empty()) return;
    SceneObject* place = point->findChild("Model");
    // Without a "Model" child the bus is placed directly under the upgrade point.
    SceneObject* model =
        engine().templates().spawnAsBuilt(skin->busInfo.modelOfTheBus, place ? place : point);
    if (!model) return;
    createdBus = model;
    if (SceneObject* name = object().scene().findWithTag("UpgradeBusName"))
        if (auto* t = name->get<Text>())
            t->text = std::string(shop::kBuses[static_cast<size_t>(thisBusIndex)].name);
    // Only a model with a '4' in its name has its parts enlarged.
    if (model->name.find('4') == std::string::npos) return;
    Log::info("bigger Fire");
    SceneObject* fourth = model->child(3);
    SceneObject* parts = fourth ? fourth->child(0) : nullptr;
    // At most six parts are touched, and missing ones are skipped.
    for (size_t i = 0; parts && i < 6; ++i)
        if (SceneObject* part = parts->child(i)) {
            Vec3 sc = part->transform().localScale();
            // The amount is added to each axis, not multiplied: a scale of 1 becomes 1.3, and 0.5
            // becomes 0.8.
            part->transform().setLocalScale(sc + Vec3{kBiggerFire, kBiggerFire, kBiggerFire});
        }
}

}  // namespace pb
