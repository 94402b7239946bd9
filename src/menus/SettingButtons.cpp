#include "menus/SettingButtons.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/BusMenu.h"
#include "services/AudioManager.h"

namespace pb {
namespace {

std::string flipped(const std::string& key) {
    return Prefs::getString(key) == "OFF" ? "ON" : "OFF";
}

}  // namespace

void SettingButtons::showSwitch(const char* label, const char* key) {
    if (SceneObject* first = object().child(0))
        if (auto* t = first->get<Text>()) t->text = std::string(label) + Prefs::getString(key);
}

void SettingButtons::onEnable() {
    const std::string& name = object().name;
    if (name != "SettingsButton")
        if (auto* rt = object().get<RectTransform>()) rt->setLocalScale(kButtonScale);
    if (name == "SoundButton") showSwitch("SOUND: ", "Sound");
    if (name == "VibrationButton") showSwitch("VIBRATION: ", "Vibration");
    if (name == "MusicButton") showSwitch("MUSIC: ", "Music");
}

void SettingButtons::setColliders(bool on) {
    for (const ObjectRef& r : collidersToManage)
        if (SceneObject* o = r.get())
            if (auto* b = o->get<Button>()) b->setInteractable(on);
}

void SettingButtons::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    const std::string& name = object().name;
    if (name == "SettingsButton") {
        if (BusMenu* b = busMenu.get(); b && b->isSlowMotion) b->ExitSlowMotion();
        setColliders(false);
        if (SceneObject* s = Settings.get()) s->setActive(true);
    } else if (name == "Close") {
        startRoutine(Close());
    } else if (name == "SoundButton") {
        Prefs::setString("Sound", flipped("Sound"));
        showSwitch("SOUND: ", "Sound");
    } else if (name == "VibrationButton") {
        if (!Haptics::supported()) return;
        Prefs::setString("Vibration", flipped("Vibration"));
        showSwitch("VIBRATION: ", "Vibration");
        Haptics::setEnabled(Prefs::getString("Vibration") == "ON");
    } else if (name == "MusicButton") {
        if (Prefs::getString("Music") == "OFF") {
            Prefs::setString("Music", "ON");
            if (AudioManager* a = AudioManager::instance) a->Play("MainTheme");
        } else {
            Prefs::setString("Music", "OFF");
            if (AudioManager* a = AudioManager::instance) a->StopAllMusic();
        }
        showSwitch("MUSIC: ", "Music");
    } else if (name == "RestoreButton") {
        if (++SecretTimesClicked >= kSecretTouches) {
            Prefs::setInt("Coins", Prefs::getInt("Coins") + kSecretCoins);
            SecretTimesClicked = 0;
        }
    }
}

Routine SettingButtons::Close() {
    menu::playClip(Settings.get(), "win2");
    co_await wait(0.3f);
    setColliders(true);
    if (SceneObject* s = Settings.get()) s->setActive(false);
}

}  // namespace pb
