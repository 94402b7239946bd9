/*
 * Copies the battle's shared fields, and the bus's own when there is a bus, into one JSON object.
 * Game assigns the result to "battle" as a whole, so the writers that add "campaign", "deathmatch"
 * or "rush" to that entry must run after it.
 */
#include "app/BattleState.h"

#include "bus/BusController.h"
#include "platform/engine/Scene.h"
#include "state/PlayerController.h"

namespace pb {

nlohmann::json battleStateJson(Scene& scene) {
    using PC = PlayerController;
    using BC = BusController;
    nlohmann::json b;
    b["busIndex"] = PC::placedBusIndex;
    b["Lost"] = PC::Lost;
    b["Won"] = PC::Won;
    b["leftHP"] = PC::leftHP;
    b["centerHP"] = PC::centerHP;
    b["rightHP"] = PC::rightHP;
    b["Wave"] = PC::Wave;
    b["HealedByWatchingAd"] = PC::HealedByWatchingAd;
    b["AbleToShoot"] = BC::AbleToShoot;
    b["TimesShooted"] = BC::TimesShooted;
    b["currentMultiKillCount"] = BC::currentMultiKillCount;
    b["MaxMultiKillCount"] = BC::MaxMultiKillCount;
    b["agreedToWatchAd"] = BC::agreedToWatchAd;
    // The "bus" key is left out when no object tagged BUS carries a BusController, while the
    // static fields above are written either way.
    if (SceneObject* o = scene.findWithTag("BUS"))
        if (auto* bus = o->get<BusController>()) {
            Vec3 p = o->transform().position();
            b["bus"] = {{"Health", bus->Health},
                        {"MaxHealth", bus->MaxHealth},
                        {"Speed", bus->Speed},
                        {"ShootDelay", bus->ShootDelay},
                        {"BlastRadius", bus->BlastRadius},
                        {"position", {p.x, p.y}}};
        }
    return b;
}

}  // namespace pb
