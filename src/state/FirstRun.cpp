#include "state/FirstRun.h"

#include <string>

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"

namespace pb {
namespace {

constexpr int kLevels = 40;
constexpr int kBuses = 5;

void zeroAllStars() {
    for (int n = 1; n <= kLevels; ++n) {
        Prefs::setInt("bestStarsOnLevel" + std::to_string(n), 0);
        Prefs::setInt("currentStarsOnLevel" + std::to_string(n), 0);
    }
}

}  // namespace

void CheckIfFirstTime() {
    if (!Prefs::hasKey("FirstTime11")) {
        zeroAllStars();
        Prefs::setInt("FirstTime11", 1);
    }
    if (Prefs::hasKey("FirstTime10")) return;

    Prefs::deleteAll();
    Prefs::setInt("OrdinaryChestCount", 3);
    Prefs::setString("Sound", "ON");
    Prefs::setString("Vibration", Device::hapticsSupported() ? "ON" : "OFF");
    Prefs::setString("Music", "ON");
    Prefs::setInt("Coins", 100);
    Prefs::setInt("currentModel", 0);
    Prefs::setInt("chestsOpened", 0);
    Prefs::setInt("maxWavesPassed", 0);
    Prefs::setInt("unlockedLevels", 1);
    Prefs::setInt("currentLevel", 1);
    zeroAllStars();
    Prefs::setInt("busesBought", 1);
    Prefs::setString("0", "Bought");
    Prefs::setInt("currentRank", 1);
    Prefs::setInt("currentXP", 0);
    for (int b = 0; b < kBuses; ++b) {
        Prefs::setString(std::to_string(b) + "DEFAULT", "Bought");
        Prefs::setInt(std::to_string(b) + "currentAlteration", 0);
    }
    Log::info("FIRST TIME!");
    Prefs::setInt("FirstTime10", 1);
    Prefs::setInt("FirstTime11", 1);
}

}  // namespace pb
