/*
 * Runs one ability button from press to cooldown. onStart fixes the price from the object's name
 * and the current bus, and onFrame counts the cooldown down and refreshes the fill, price text and
 * sprite. A press passes the checks in onPointerDown, then activate() asks the bus's IAbility to
 * perform the slot. Only if that reports success does SetCooldown count the activation, charge the
 * price and put every tagged button on cooldown.
 */
#include "abilities/SelectAbility.h"

#include <algorithm>
#include <array>
#include <string>

#include "abilities/IAbility.h"
#include "abilities/sputnikCount.h"
#include "bus/BusController.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "state/PlayerController.h"
#include "state/SputnikLesson.h"

namespace pb {
namespace {

// The slot digit of a button's name, tested in this order; -1 for none.
int slotDigit(const std::string& name) {
    // Lower digits win wherever they stand in the name: "Slot21" gives 1, not 2.
    for (int digit = 0; digit < 3; ++digit)
        if (name.find(static_cast<char>('0' + digit)) != std::string::npos) return digit;
    return -1;
}

// Energy by slot digit (rows) and bus (columns).
constexpr std::array<std::array<int, 5>, 3> kPrices = {{
    {5, 5, 5, 3, 3},  // "0": Defense
    {3, 3, 2, 3, 5},  // "1": Protect
    {2, 4, 3, 3, 6},  // "2": Attack
}};

// Indexed by slot digit, like the rows of kPrices.
constexpr std::array<const char*, 3> kSounds = {"Ability5", "Ability1", "Ability6"};

}  // namespace

int SelectAbility::priceFor(const std::string& buttonName, int bus) {
    int digit = slotDigit(buttonName);
    // Guards the table lookup below, which has 3 rows and 5 columns. For example, digit 1 and bus
    // 2 read kPrices[1][2], a price of 2.
    if (digit < 0 || bus < 0 || bus >= 5) return 0;
    return kPrices[static_cast<size_t>(digit)][static_cast<size_t>(bus)];
}

void SelectAbility::onStart() {
    curImage = object().get<UiImage>();
    // The counter is static and would otherwise carry over from the previous battle.
    TimesAbilityActivated = 0;
    int bus = keys::currentModel.get();
    // Icons are ordered by bus number, so just the one whose index equals the current bus stays
    // visible.
    for (size_t i = 0; i < sprites.size(); ++i)
        if (SceneObject* icon = sprites[i].get()) icon->setActive(static_cast<int>(i) == bus);
    price = priceFor(object().name, bus);
    allowedToChoose = true;
    SceneObject* b = scene().findWithTag("BUS");
    if (b) busController = b->get<BusController>();
    if (!b) Log::error("BUS WAS NOT FOUND!");
    if (GameMode::isDeathmatch())
        if (Text* t = _price.get()) t->object().setActive(false);
}

void SelectAbility::onFrame() {
    if (!allowedToChoose) {
        cooldown -= engine().clock().deltaTime();
        if (cooldown <= 0) allowedToChoose = true;
    }
    // The share of the cooldown still left: 4 s of 10 s fills 0.4. The clamp hides the small
    // negative remainder of the last frame, and the test avoids dividing by zero.
    if (UiImage* fill = fillImage.get())
        fill->fillAmount = cooldownTime > 0 ? std::max(0.f, cooldown) / cooldownTime : 0;
    bool deathmatch = GameMode::isDeathmatch();
    if (!deathmatch)
        if (Text* t = _price.get())
            t->setText(price == 0 ? std::string(" ") : std::to_string(price));
    bool usable = allowedToChoose && (deathmatch || sputnikCount::count >= price);
    if (UiImage* image = curImage.get()) {
        const std::string& sprite = usable ? spriteWhenReady : ordinarySprite;
        // The image is touched only when the sprite changes; an empty sprite name leaves the
        // current picture in place.
        if (!sprite.empty() && sprite != shownSprite_) {
            image->setSprite(sprite);
            shownSprite_ = sprite;
        }
    }
}

bool SelectAbility::pressable() const {
    // The lesson switches a control off by making its button deaf.
    const Button* b = object().get<Button>();
    // An object without a Button component counts as pressable.
    return !b || b->interactable();
}

bool SelectAbility::ready() const {
    // Mirrors the ordinary path of onPointerDown, so a condition changed in one must be changed in
    // the other. The lesson's special press is not covered here.
    BusController* bus = busController.get();
    return pressable() && allowedToChoose && bus && bus->object().activeInHierarchy() &&
           !PlayerController::Lost && !PlayerController::Won && !SettingsInGame::GameIsFreezed &&
           (GameMode::isDeathmatch() || sputnikCount::count >= price);
}

void SelectAbility::onPointerDown(const Pointer&) {
    if (!pressable()) return;
    if (GameMode::isCampaign() && keys::currentLevel.get() == 2 &&
        !keys::showedIntroSputnik2.exists()) {
        // Before the lesson only the lesson's own press of the "0" button counts.
        if (object().name.find('0') != std::string::npos && SputnikLesson::waitsForAbility()) {
            // Goes straight to activate(), past the cooldown, energy and game state checks that
            // ordinary presses meet below.
            activate();
            SputnikLesson::running->IfPressedAbility();
        }
        return;
    }
    BusController* bus = busController.get();
    // These refusals are silent; the energy counter's clip plays only when energy is the one thing
    // lacking.
    if (!allowedToChoose || !bus || !bus->object().activeInHierarchy() || PlayerController::Lost ||
        PlayerController::Won || SettingsInGame::GameIsFreezed)
        return;
    if (GameMode::isDeathmatch() || sputnikCount::count >= price) {
        activate();
    } else if (ClipPlayer* clips = countOfSputnik.get()) {
        clips->play();
    }
}

void SelectAbility::activate() {
    BusController* bus = busController.get();
    IAbility* abilities = bus ? bus->object().get<IAbility>() : nullptr;
    if (!abilities) return;
    // Starts false, so an ability that never writes to it counts as refused and costs nothing.
    bool succeed = false;
    abilities->ActivateAbility(ability, succeed);
    if (succeed) SetCooldown();
}

void SelectAbility::SetCooldown() {
    ++TimesAbilityActivated;
    int digit = slotDigit(object().name);
    if (digit >= 0) AudioManager::play(kSounds[static_cast<size_t>(digit)]);
    // Deathmatch presses skip the energy check, so the price can be higher than the count here.
    sputnikCount::spend(price);
    // All three buttons cool down for as long as the one just used asks.
    for (SceneObject* o : scene().findAllWithTag("ItemAbility"))
        if (auto* other = o->get<SelectAbility>()) {
            // The value copied is this button's cooldownTime, not the other's own: after a 10 s
            // ability each button waits 10 s. The loop reaches this button too, through its tag.
            other->cooldown = cooldownTime;
            other->allowedToChoose = false;
        }
}

}  // namespace pb
