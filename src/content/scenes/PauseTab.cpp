/*
 * Builds the pause interface of a battle under the HUD: the label of the level, and a tab with a
 * dimming layer, a window of three buttons and a focus ring for keyboard and gamepad. The button
 * that opens the tab and the three buttons inside it carry the same component, so they are given
 * the same tab, the same objects to hold still and the same fire button. The objects are made
 * first and wired afterwards, since the opening button also needs the finished continue button.
 * The tab is switched off as the last step.
 */
#include "content/scenes/PauseTab.h"

#include "content/Controls.h"
#include "content/scenes/MenuWidgets.h"
#include "menus/Buttons.h"
#include "menus/MenuPage.h"
#include "menus/SettingsInGame.h"
#include "menus/ShowLevelCampaign.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusControl.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

namespace pb {

void buildPauseTab(Scene& s, SceneObject& hud, SettingsInGame& settingsButton, SceneObject* fire,
                   std::vector<ObjectRef> others) {
    using P = AnimationClip::Property;
    using I = AnimationClip::Interpolation;
    hud.add<MenuPage>("Battle");
    // The level or wave, under the progress bar.
    Text& what = menuui::label(s, hud, "LevelLabel", "", 34, {0.5f, 1}, {0, -112}, {500, 50});
    what.object().add<ShowLevelCampaign>();

    SceneObject& tab = UiBuilder::stretched(s, hud, "PauseTab").object();
    tab.add<MenuPage>("Pause", true);
    auto& dim = UiBuilder::stretched(s, tab, "Dim").object().add<UiImage>();
    dim.color = Color{0.05f, 0.07f, 0.12f, 0.62f};
    menuui::Part panelPart;
    panelPart.sprite = "ui/panel";
    panelPart.size = {760, 700};
    RectTransform& panel = menuui::place(s, tab, panelPart, "Window");
    menuui::label(s, panel.object(), "Title", "PAUSED", 76, {0.5f, 1}, {0, -60}, {600, 100});

    // Both curves find their target by the object name "Window", given to the panel above, so a
    // rename there must be made here too. The window grows from 0.8 of its size to full size in a
    // quarter of a second.
    auto open = std::make_shared<AnimationClip>("TabOpen", 0.25f);
    open->curve("Window", P::ScaleX, {{0, 0.8f}, {0.25f, 1}}, I::Smooth);
    open->curve("Window", P::ScaleY, {{0, 0.8f}, {0.25f, 1}}, I::Smooth);
    auto controller = std::make_shared<AnimatorController>();
    controller->trigger("OPEN");
    controller->state("Shown", nullptr);
    controller->state("Open", open);
    controller->fromAnyState("Open").whenTrigger("OPEN");
    auto& animator = tab.add<Animator>(controller);
    // The game is frozen while the tab is shown.
    animator.useUnscaledTime = true;

    // Makes one of the lower buttons; `name` serves as control name and object name. Only `Tab` is
    // set here, the held objects and the fire button follow in the loop further down. With
    // Continue at y 110, Restart at -50 and Exit at -210 the buttons stand 160 apart, which leaves
    // 30 between faces 130 high.
    auto tabButton = [&](const char* name, const char* text, float y) -> Button& {
        menuui::Part p;
        p.sprite = "ui/button";
        p.size = {520, 130};
        p.position = {0, y};
        p.text = text;
        p.font = 62;
        Button& b = menuui::button(s, panel.object(), p, name, name);
        b.object().add<Buttons>();
        auto& c = b.object().add<SettingsInGame>();
        c.Tab = &tab;
        return b;
    };
    // The continue button sits in a holder scaled down by the layout unit:
    // the scale it is given as the tab opens (58.68001) brings it back.
    float unit =
        menuui::MenuLayout::shared().number("buttonScaleUnit", SettingsInGame::kButtonScale);
    RectTransform& slot =
        menuui::group(s, panel.object(), "ContinueSlot", {0.5f, 0.5f}, {0, 110}, {1, 1});
    slot.setPivot({0.5f, 0.5f});
    // With a unit of 58.68 the slot shrinks to about 0.017, and a button scaled to 58.68 inside it
    // comes out at 1 again.
    slot.setLocalScale(1 / unit);
    menuui::Part c;
    c.sprite = "ui/button";
    c.size = {520, 130};
    c.text = "CONTINUE";
    c.font = 62;
    Button& cont = menuui::button(s, slot.object(), c, "Continue", "Continue");
    cont.object().add<Buttons>();
    auto& contComponent = cont.object().add<SettingsInGame>();
    contComponent.Tab = &tab;
    Button& restart = tabButton("Restart", "RESTART", -50);
    Button& exit = tabButton("Exit", "EXIT", -210);

    // The pause button gives the same feedback as every menu button.
    settingsButton.object().add<Buttons>();
    settingsButton.Tab = &tab;
    settingsButton.continueButton = &cont.object();
    // The parameter is moved from here, so the loop below copies the list from the settings button
    // and must stay after this line.
    settingsButton.colsToManage = std::move(others);
    settingsButton.fireButton = fire;
    for (SettingsInGame* x : {&contComponent, restart.object().get<SettingsInGame>(),
                              exit.object().get<SettingsInGame>()}) {
        x->colsToManage = settingsButton.colsToManage;
        x->fireButton = fire;
    }

    SceneObject& frame = UiBuilder::stretched(s, tab, "FocusFrame").object();
    auto& ring = frame.add<UiImage>();
    ring.setSprite("ui/focus-ring");
    ring.type = UiImage::Type::Sliced;
    ring.raycastTarget = false;
    frame.setActive(false);
    auto& nav = tab.add<FocusNavigator>();
    nav.frame = &frame;
    // Must match the name of the continue button made above, which the Back controls below lead
    // to.
    nav.backButtons = {"Continue"};
    tab.add<FocusControl>(std::string(controls::kJoystick), FocusControl::Role::Move);
    tab.add<FocusControl>(std::string(controls::kFire), FocusControl::Role::Submit);
    tab.add<FocusControl>(std::string(controls::kSubmit), FocusControl::Role::Submit);
    tab.add<FocusControl>(std::string(controls::kPause), FocusControl::Role::Back);
    tab.add<FocusControl>(std::string(controls::kAbility3), FocusControl::Role::Back);
    tab.setActive(false);
}

}  // namespace pb
