/*
 * Prepares the menu when the button is created and started, then on a touch runs one of two
 * routines. ToFilm fades and loads the film scene; ToModes stays in the scene, slides the play
 * page away, brings in the modes and destroys the bus and its colliders. Both are coroutines that
 * run across frames, so objects are looked up again after a pause.
 */
#include "menus/PlayButton.h"

#include <algorithm>

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "prefs/PrefKeys.h"
#include "progression/BusMenu.h"
#include "services/AudioManager.h"
#include "services/LocalisationSystem.h"
#include "state/FirstRun.h"

namespace pb {

void PlayButton::onCreate() {
    CheckIfFirstTime();
    engine().clock().setTargetFrameRate(60);
    // The first advert chest is offered half an hour after the first start.
    if (!keys::LastWatchedAd.exists()) keys::LastWatchedAd.set(Device::localDateTimeIsoText());
    LocalisationSystem::SetLanguageFromDevice();
}

void PlayButton::onStart() {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    // The theme is started only when silent, so coming back to the menu while it plays does not
    // start it over.
    if (!audio->isPlaying("MainTheme")) audio->Play("MainTheme");
    for (const char* track :
         {"BackGroundHalloween", "BackGroundHalloween+", "BackGroundCity", "BackGroundCity+",
          "BackGroundCountrySide", "BackGroundCountrySide+", "Director2"})
        audio->Stop(track);
}

void PlayButton::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    if (BusMenu* b = busMenu.get(); b && b->isSlowMotion) b->ExitSlowMotion();
    // Only the key's presence counts, whatever value it holds.
    if (keys::FilmPlayed.exists())
        startRoutine(ToModes());
    else
        startRoutine(ToFilm());
}

Routine PlayButton::ToModes() {
    menu::playClip(Modes.get(), "ShopSwipe1");
    menu::playClip(SettingsButton.get());
    menu::playClip(ExitButton.get());
    menu::playClip(lightbackground.get());
    if (SceneObject* p = play.get()) {
        // The page leaves upwards: it eases out of sight, then goes to its
        // place far above.
        Vec3 start = p->transform().localPosition();
        auto* rt = p->get<RectTransform>();
        // On a canvas 1400 units are enough to leave the view; without one the position is in
        // world units and the full lift is used.
        float sight = rt && rt->canvas() ? 1400.f : kPlayLift;
        constexpr float kSeconds = 0.35f;
        for (float t = 0; t < kSeconds;) {
            co_await nextFrame();
            t += engine().clock().deltaTime();
            float u = std::min(1.f, t / kSeconds);
            // The page may be destroyed while the routine is suspended, so the reference is
            // resolved again after each frame.
            if ((p = play.get()) == nullptr) break;
            // Squaring u makes the page start slowly and speed up: halfway through the time, u is
            // 0.5 and a canvas page has risen 1400 * 0.25 = 350 units.
            p->transform().setLocalPosition({start.x, start.y + sight * u * u, start.z});
        }
        if ((p = play.get()) != nullptr) {
            // The final place is measured from the start, not from where the slide ended: 200 *
            // 108 = 21600 canvas units up. rt belongs to the page, so it is used only once p is
            // known to exist.
            float lift = rt && rt->canvas() ? kPlayLift * kCanvasUnitsPerWorldUnit : kPlayLift;
            p->transform().setLocalPosition({start.x, start.y + lift, start.z});
        }
    }
    // The slide has used 0.35 s, and this wait fills up the half second before the bus and
    // colliders go.
    co_await wait(0.5f - 0.35f);
    if (SceneObject* b = bus.get()) object().scene().destroy(b);
    if (SceneObject* c = ContainerOfColliders.get()) object().scene().destroy(c);
}

Routine PlayButton::ToFilm() {
    if (SceneObject* tent = menu::tagged("tent")) menu::playClip(tent, "darkerTest");
    // The wait lets the fade be seen before the scene is replaced.
    co_await wait(0.5f);
    engine().scenes().load("Film");
}

}  // namespace pb
