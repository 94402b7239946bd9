/*
 * Gives menu buttons their press and release feedback, with clips, sound and tint picked from the
 * object's name. Pointer down and up form a pair through static flags shared by all buttons, which
 * other menu code reads to hold still or refuse touches. The click sound hangs on the separate
 * released-as-button event and does not look at those flags.
 */
#include "menus/Buttons.h"

#include <array>

#include "platform/engine/SceneObject.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/UiImage.h"
#include "services/AudioManager.h"

namespace pb {
namespace {

constexpr std::array kSideButtons = {"RestartButton",  "SettingsButton",  "ExitButton",
                                     "ExitButtonGame", "MissionEasy",     "MissionMedium",
                                     "MissionHard",    "AbilitiesButton", "AbilitiesButtonShop"};

bool isSideButton(std::string_view name) {
    for (const char* n : kSideButtons)
        if (name == n) return true;
    return false;
}

bool isItem(std::string_view name) {
    return name == "ItemSputnik" || name == "Item0" || name == "Item1" || name == "Item2";
}

// Replaces red, green and blue outright and keeps only the alpha, so a release leaves the image
// white rather than restoring a remembered colour.
void setColour(SceneObject& o, float v) {
    if (auto* image = o.get<UiImage>()) image->color = Color{v, v, v, image->color.a};
}

}  // namespace

std::string Buttons::pressClipFor(std::string_view name) {
    if (isSideButton(name)) return "SideDOWN";
    if (name == "ReplayButton") return "ReplayDOWN";
    if (name == "ContinueButton") return "ContinueDOWN";
    if (isItem(name)) return "sputnikPLAYpress";
    return "PLAYpress";
}

std::string Buttons::releaseClipFor(std::string_view name) {
    if (isSideButton(name)) return "SideUP";
    if (name == "ReplayButton") return "ReplayUP";
    if (name == "ContinueButton") return "ContinueUP";
    // Items have a press clip but no release clip; the empty name makes onPointerUp skip playing.
    if (isItem(name)) return "";
    return "PLAYrelease";
}

bool Buttons::clickSoundFor(std::string_view name) {
    // The search matches "Item" anywhere in the name, so it silences more than the four names
    // isItem knows.
    return name != "UpgradeParameter" && name != "BuyChest" && name != "BuyButton" &&
           name.find("Item") == std::string_view::npos;
}

// The pointer handlers here leave claimIsException false, so "ClaimButton" darkens for them; only
// a caller passing true exempts it.
void Buttons::tint(SceneObject& button, bool pressed, bool claimIsException) {
    float v = pressed ? 0.9f : 1.f;
    const std::string& name = button.name;
    if (name == "AbilitiesButton") {
        setColour(button, v);
        if (SceneObject* first = button.child(0)) setColour(*first, v);
        return;
    }
    if (name == "ItemSputnik" || (claimIsException && name == "ClaimButton")) return;
    if (button.parent() && button.parent()->name == "Levels") return;
    setColour(button, v);
}

void Buttons::onStart() {
    // Statics outlive a scene, and starting a level leaves AbleToClick false, so each button that
    // starts opens the menu to touches again.
    AbleToClick = true;
    Pressed = false;
    Up = true;
}

void Buttons::onPointerDown(const Pointer&) {
    if (!AbleToClick) return;
    Pressed = true;
    Up = false;
    if (auto* clips = object().get<ClipPlayer>()) clips->play(pressClipFor(object().name));
    tint(object(), true);
}

void Buttons::onPointerUp(const Pointer&) {
    // Up is set even when the press was refused. The rest depends on Pressed, not AbleToClick, so
    // a button held while clicks get switched off still returns to its normal look.
    Up = true;
    if (!Pressed) return;
    std::string release = releaseClipFor(object().name);
    if (!release.empty())
        if (auto* clips = object().get<ClipPlayer>()) clips->play(release);
    tint(object(), false);
    Pressed = false;
}

void Buttons::onTouchReleasedAsButton() {
    if (clickSoundFor(object().name)) AudioManager::play("Btn1");
}

}  // namespace pb
