/*
 * Creates the service objects of a scene and hands them their data: achievement checks, ad
 * settings and the sound catalogue. The ad settings come from one shared object, so placing the
 * services in another scene does not read their file again.
 */
#include "content/Services.h"

#include "content/AchievementChecks.h"
#include "content/AdSettings.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/PlayGamesManager.h"
#include "services/RankManager.h"

namespace pb {

void placeServices(Scene& scene) {
    scene.create("PlayGamesManager").add<PlayGamesManager>().reportAtSignIn =
        AchievementChecks::shipped().checks;
    scene.create("RankManager").add<RankManager>();
    {
        const AdSettings& settings = AdSettings::shipped();
        auto& ads = scene.create("AdManager").add<AdManager>();
        ads.playStoreGameId = settings.playStoreGameId;
        ads.otherGameId = settings.otherGameId;
        ads.isTestMode = settings.testMode;
    }
    SceneObject& o = scene.create("AudioManager");
    auto& manager = o.add<AudioManager>();
    // Without a current audio system the manager is still placed, with no sounds added here.
    if (AudioSystem* audio = AudioSystem::current())
        for (const auto& e : audio->bank().catalogue().entries())
            manager.sounds.push_back({e.name, e.name, e.volume, e.loop, e.isMusic, {}});
}

}  // namespace pb
