/*
 * Spends chests from a stored stock and, for an empty ordinary chest, trades a rewarded advert for
 * a new one. ChangeButton sets the face, and for the ordinary chest the advert state, from the
 * stock and the advert wait; a touch acts on what it finds. Opening takes one from the stock,
 * locks the shop's buttons and shows the window, while ChestController reads VipOpened to choose
 * the draw. AfterWatchingAd adds a chest and restarts the wait.
 */
#include "progression/BuyChest.h"

#include <set>

#include "abilities/AbilitiesButton.h"
#include "menus/Buttons.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "progression/ShopRules.h"
#include "progression/UpgradeButton.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/PlayGamesManager.h"

namespace pb {

int BuyChest::stock() const {
    return shop::stock(ChestName);
}

void BuyChest::setTouchable(bool on) {
    if (auto* b = object().get<Button>()) b->setInteractable(on);
}

void BuyChest::onCreate() {
    // A request left from before this shop was set up is void.
    agreedToWatchAd = false;
    VipOpened = false;
}

void BuyChest::onStart() {
    if (!chestOpeningWindow)
        chestOpeningWindow = object().scene().findWithTag("ChestOpeningWindow");
    if (auto* b = object().get<Button>(); b && b->control.empty())
        b->control = isVip() ? "VipChest" : "OrdinaryChest";
    Log::info(ChestName + (stock() > 0 ? "true" : "false"));
    ChangeButton(stock() > 0);
}

// Compares the stored time with now. After 20 minutes, 1200 is below 1800 and the answer is false;
// at exactly 30 minutes it is true. A stored time one hour ahead gives -3600, so it is still
// waited for, while one more than a day ahead is not.
bool BuyChest::advertWaitOver() {
    std::string stored = keys::LastWatchedAd.get();
    std::optional<long long> then = Device::parseDateTimeText(stored);
    long long now = Device::nowEpochSeconds();
    constexpr long long kDay = 24 * 60 * 60;
    if (!then || *then > now + kDay) {
        static std::set<std::string> said;
        // insert reports whether the text is new, so the same bad value is logged once, however
        // often the button asks.
        if (said.insert(stored).second)
            Log::info("Shop: the stored LastWatchedAd '" + stored +
                      "' is not a time the advert offer can wait for; counting it as long ago");
        return true;
    }
    return now - *then >= static_cast<long long>(kAdvertMinutes) * 60;
}

void BuyChest::ChangeButton(bool changeToOpen) {
    auto* image = object().get<UiImage>();
    int n = stock();
    if (changeToOpen) {
        if (image && !OpenSprite.empty()) image->setSprite(OpenSprite);
        if (Text* t = description.get())
            t->text = "x" + std::to_string(n) + (n == 1 ? " CHEST" : " CHESTS");
        setTouchable(true);
        if (SceneObject* o = OpenText.get()) o->setActive(true);
        if (SceneObject* o = BuyText.get()) o->setActive(false);
        if (!isVip())
            if (SceneObject* m = adMarker()) m->setActive(false);
        return;
    }
    if (image && !BuySprite.empty()) image->setSprite(BuySprite);
    if (SceneObject* o = BuyText.get()) o->setActive(true);
    if (Text* t = description.get())
        t->text = isVip() ? "WIN BUSES OR ALTERATIONS" : "WIN COINS OR UPGRADES";
    if (SceneObject* o = OpenText.get()) o->setActive(false);
    if (isVip()) return;
    bool ready = advertWaitOver();
    // Kept for the touch and for SetButtonCollidersShop, which use this answer without working out
    // the wait again.
    isReadyToWatchAd = ready;
    if (SceneObject* m = adMarker()) m->setActive(ready);
    if (SceneObject* o = BuyText.get()) o->setActive(!ready);
    setTouchable(ready);
}

void BuyChest::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick || UpgradeButton::currentPageIsUpgrade ||
        !AbilitiesButton::IsAllowedToScroll)
        return;
    bool open = false;
    if (isVip()) {
        if (stock() < 1) {
            AudioManager::play("Btn1");
            return;
        }
        shop::addStock(ChestName, -1);
        ChangeButton(stock() > 0);
        VipOpened = true;
        open = true;
    } else if (stock() >= 1) {
        shop::addStock(ChestName, -1);
        // VIP chests do not count here. Comparing with == ties each achievement to the one opening
        // that reaches 1, 5 or 25.
        int opened = keys::chestsOpened.add(1);
        using A = PlayGamesManager::AchievementID;
        if (opened == 1) PlayGamesManager::UnlockAchievement(A::Trader1);
        if (opened == 5) PlayGamesManager::UnlockAchievement(A::Trader2);
        if (opened == 25) PlayGamesManager::UnlockAchievement(A::UltimateTrader);
        ChangeButton(stock() > 0);
        VipOpened = false;
        open = true;
    }
    if (open) {
        // The lock comes after ChangeButton, which can make this button touchable again. With
        // IsAllowedToScroll false, the test at the top of this method also turns further chest
        // touches away.
        AbilitiesButton::IsAllowedToScroll = false;
        SetButtonCollidersShop(false);
        if (SceneObject* w = chestOpeningWindow.get())
            if (SceneObject* first = w->child(0)) first->setActive(true);
        AudioManager::play("BtnChest");
        return;
    }
    if (isReadyToWatchAd) {
        agreedToWatchAd = true;
        AudioManager::play("BtnBuy");
        AdManager::PlayRewardedVideoAd();
    }
}

void BuyChest::AfterWatchingAd() {
    // Stored so that the next ChangeButton(false), once the stock is spent, measures the wait from
    // this advert.
    keys::LastWatchedAd.set(Device::localDateTimeIsoText());
    shop::addStock(ChestName, 1);
    ChangeButton(true);
    if (SceneObject* m = adMarker()) m->setActive(false);
}

void BuyChest::SetButtonCollidersShop(bool enable) {
    if (!Engine::exists()) return;
    Scene& s = Engine::current().scene();
    auto set = [enable](SceneObject* o) {
        if (auto* b = o->get<Button>()) b->setInteractable(enable);
    };
    for (const char* tag : {"BuyButton", "AbilitiesButtonShop", "ExitButton"})
        for (SceneObject* o : s.findAllWithTag(tag))
            set(o);
    // Upgrade buttons that are not clickable are passed over, so unlocking the shop does not wake
    // them.
    for (SceneObject* o : s.findAllWithTag("UpgradeButton"))
        if (auto* u = o->get<UpgradeButton>(); u && u->isClickable) set(o);
    for (SceneObject* o : s.findAllWithTag("BuyChest")) {
        auto* chest = o->get<BuyChest>();
        bool on = enable;
        // An ordinary chest with neither stock nor an advert stays untouchable when the shop is
        // unlocked. An empty VIP chest does become touchable; its touch just plays a sound.
        if (enable && chest && !chest->isVip()) on = chest->stock() > 0 || isReadyToWatchAd;
        set(o);
        if (auto* b = o->get<Button>()) b->setInteractable(on);
    }
}

}  // namespace pb
