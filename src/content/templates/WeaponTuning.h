#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pb {

// The tuning of the bus weapons' projectiles and of what they leave behind,
// from data/weapons.json, each value checked (a damaged one is a line and its
// default).
struct WeaponTuning {
    struct Projectile {
        std::string sprite = "weapons/bomb";
        float radius = 0.24f;
        Vec2 offset{};
        int order = 3;
        float angularDamping = 3;
        float haloSize = 0.8f;
        float threshold = 1, delay = 1, blastOffset = 0.1f, explosionForceY = 8000;
        // What it leaves where it goes off, and the fire it may lay.
        std::string explosion = "BombExplosion", fire = "BurningPatch";
        // A box collider (the toys: their growing turns it off) instead of
        // the circle.
        bool box = false;
        Vec2 boxSize{0.5f, 0.5f};
        // A picture cycle (wings, a spin) and a trail of particles.
        std::vector<std::string> frames;
        float frameSeconds = 0.12f;
        std::string trail;
        // A lit fuse drawn on the picture: its flame and sparks sit here.
        bool litFuse = false;
        Vec2 fuseTip{};
        // How large a toy grows before it blows up late.
        float growTo = 2.2f;
    };
    // The launchers of the other buses.
    struct ToyGunLauncher {
        std::string bomb1 = "ToyGun BlueBird", bomb2 = "ToyGun Chicken", aimMarker = "AimMarker";
    };
    struct LaserLauncher {
        std::string explosion = "LaserHit", freezingExplosion = "LaserFreezeHit";
        float beamWidth = 0.45f, beamSeconds = 0.12f;
    };
    struct DynamiteLauncher {
        std::string stick = "DYNAMITE", little = "DYNLITTLE", big = "BigDynamite",
                    splitEffect = "DynamiteSplitEffect";
    };
    struct BlasterLauncher {
        std::string grenade1 = "GRENADE", grenade2 = "GRENADE Round", wild = "GRENWILD";
    };
    struct Patch {
        Vec2 trigger{1.9f, 1.2f}, triggerOffset{0, 0.6f};
        Vec2 scorchSize{2.4f, 0.55f};
        float fadeFrom = 5, fadeSeconds = 2;
    };

    std::map<std::string, Projectile, std::less<>> projectiles;
    Vec2 fusePosition{0.165f, 0.17f}, fuseTip{0.3f, 0.45f};
    float fuseRotation = -20;
    Patch burning;
    Patch freezing{{2, 1}, {0, 0.5f}, {}, 5, 1.5f};
    float shakeAmplitude = 0.12f, shakeSeconds = 0.3f, shakeFrequency = 28;
    float explosionLifetime = 2.5f;
    std::string bombPrefab = "BombOrdinary", fireBombPrefab = "BombFire",
                splitBombPrefab = "BombSplit", splitChildPrefab = "BombOrdinary SPLITTING",
                splitEffect = "BombSplitEffect";
    ToyGunLauncher toyGun;
    LaserLauncher laser;
    DynamiteLauncher dynamite;
    BlasterLauncher blasters;

    static WeaponTuning read(const std::string& asset = "data/weapons.json");
    // The projectile of that name, or the defaults.
    const Projectile& projectile(std::string_view name) const;
};

}  // namespace pb
