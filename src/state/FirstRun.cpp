#include "state/FirstRun.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "prefs/PrefKeys.h"

namespace pb {
namespace {

void zeroAllStars() {
    for (int n = 1; n <= keys::kLevels; ++n) {
        keys::bestStarsOnLevel(n).set(0);
        keys::currentStarsOnLevel(n).set(0);
    }
}

}  // namespace

void CheckIfFirstTime() {
    if (!keys::FirstTime11.exists()) {
        zeroAllStars();
        keys::FirstTime11.set(1);
    }
    if (keys::FirstTime10.exists()) return;

    Prefs::deleteAll();
    // The starting values are those of the key list; its two markers are
    // among them, so a fresh installation never runs the star reset above.
    PrefKeys::writeFirstRunValues(Device::hapticsSupported());
    Log::info("FIRST TIME!");
}

}  // namespace pb
