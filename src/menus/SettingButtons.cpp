/*
 * Runs the settings window, with the object's name deciding what a button does. Opening disables
 * the menu buttons behind the window and then shows it; Close() undoes both after a short clip.
 * The switches write their key first and then refresh their label from it, so the label shows what
 * is stored.
 */
#include "menus/SettingButtons.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "prefs/PrefKeys.h"
#include "progression/BusMenu.h"
#include "services/AudioManager.h"

namespace pb {
namespace {

// Any value other than kOff counts as on and flips to kOff, so an unexpected text is replaced at
// the first touch.
std::string_view flipped(const StringKey& key) {
    return key.get() == keys::kOff ? keys::kOn : keys::kOff;
}

}  // namespace

void SettingButtons::showSwitch(const char* label, const StringKey& key) {
    // The label is the text of the first child, and without one nothing is written. The key is
    // read here, so a change must be stored before this call.
    if (SceneObject* first = object().child(0))
        if (auto* t = first->get<Text>()) t->text = std::string(label) + key.get();
}

void SettingButtons::onEnable() {
    const std::string& name = object().name;
    // The settings button sits outside the window and keeps the scale of its own layout.
    if (name != "SettingsButton")
        if (auto* rt = object().get<RectTransform>()) rt->setLocalScale(kButtonScale);
    if (name == "SoundButton") showSwitch("SOUND: ", keys::Sound);
    if (name == "VibrationButton") showSwitch("VIBRATION: ", keys::Vibration);
    if (name == "MusicButton") showSwitch("MUSIC: ", keys::Music);
}

void SettingButtons::setColliders(bool on) {
    // Empty references and objects without a Button are skipped, so the list may hold both.
    for (const ObjectRef& r : collidersToManage)
        if (SceneObject* o = r.get())
            if (auto* b = o->get<Button>()) b->setInteractable(on);
}

void SettingButtons::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    const std::string& name = object().name;
    if (name == "SettingsButton") {
        // Slow motion is ended before the window covers the menu.
        if (BusMenu* b = busMenu.get(); b && b->isSlowMotion) b->ExitSlowMotion();
        setColliders(false);
        if (SceneObject* s = Settings.get()) s->setActive(true);
    } else if (name == "Close") {
        startRoutine(Close());
    } else if (name == "SoundButton") {
        keys::Sound.set(flipped(keys::Sound));
        showSwitch("SOUND: ", keys::Sound);
    } else if (name == "VibrationButton") {
        // Without haptics the touch ends before the key or the label changes.
        if (!Haptics::supported()) return;
        keys::Vibration.set(flipped(keys::Vibration));
        showSwitch("VIBRATION: ", keys::Vibration);
        // The device setting is taken from the key just written, so the two cannot drift apart.
        Haptics::setEnabled(keys::Vibration.get() == keys::kOn);
    } else if (name == "MusicButton") {
        // Music does not use flipped(), because each direction also has to start the theme or stop
        // the tracks.
        if (keys::Music.get() == keys::kOff) {
            keys::Music.set(keys::kOn);
            if (AudioManager* a = AudioManager::instance) a->Play("MainTheme");
        } else {
            keys::Music.set(keys::kOff);
            if (AudioManager* a = AudioManager::instance) a->StopAllMusic();
        }
        showSwitch("MUSIC: ", keys::Music);
    } else if (name == "RestoreButton") {
        // Six touches only count; the seventh adds the coins and starts the count again. Closing
        // the window does not reset it, so touches add up over several openings.
        if (++SecretTimesClicked >= kSecretTouches) {
            keys::Coins.add(kSecretCoins);
            SecretTimesClicked = 0;
        }
    }
}

Routine SettingButtons::Close() {
    menu::playClip(Settings.get(), "win2");
    co_await wait(0.3f);
    // The menu buttons come back only after the closing clip has had its 0.3 s, so a touch during
    // it cannot reach them.
    setColliders(true);
    if (SceneObject* s = Settings.get()) s->setActive(false);
}

}  // namespace pb
