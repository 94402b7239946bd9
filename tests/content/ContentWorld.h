#pragma once

// The battle as the content builds it from asset files that a test may
// replace: an overlay serves other bytes (or none) in place of a shipped
// file while it lives, and the world exercises everything the files tune.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

namespace pbtest {

// Other bytes for assets, until it goes.
class AssetOverlay {
  public:
    AssetOverlay() = default;
    AssetOverlay(const std::string& asset, std::optional<std::string> bytes) {
        serve(asset, std::move(bytes));
    }
    ~AssetOverlay() { pb::clearAssetOverlays(); }
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    // nullopt: as if the file were missing.
    void serve(const std::string& asset, std::optional<std::string> bytes) {
        pb::overlayAsset(asset, std::move(bytes));
    }
};

// The bytes the game ships for an asset.
inline std::string shipped(const std::string& asset) {
    pb::AssetText text = pb::readAsset(asset);
    EXPECT_TRUE(text) << text.error;
    return text.bytes.value_or("");
}

// Every scene object's pose is a finite number: nothing damaged reached the
// physics or the drawing.
inline bool posesAreFinite(pb::Scene& scene, std::string* where = nullptr) {
    std::vector<pb::SceneObject*> todo = scene.roots();
    while (!todo.empty()) {
        pb::SceneObject* o = todo.back();
        todo.pop_back();
        pb::Vec3 p = o->transform().position();
        pb::Vec3 s = o->transform().localScale();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.x) ||
            !std::isfinite(s.y) || !std::isfinite(o->transform().rotation2D())) {
            if (where) *where = o->name;
            return false;
        }
        for (pb::SceneObject* c : o->children())
            todo.push_back(c);
    }
    return true;
}

// The battle, then every enemy kind from both edges, the bombs falling on
// them, the patches and the effects; the enemies killed half a second on.
class ContentWorld {
  public:
    static constexpr const char* kKinds[] = {"EnemyStandart", "SchoolBoy", "SchoolBoyFat"};
    static constexpr const char* kSpawned[] = {
        "BombOrdinary",          "BombFire",          "BombSplit",         "BombOrdinary SPLITTING",
        "BombExplosion",         "BombSplitEffect",   "BurningPatch",      "FreezingPatch",
        "BusExplosion",          "FireworkBurst",     "SchoolCollapse",    "SchoolRepair",
        "SchoolReviveBlood",     "EnemyBlood",        "SchoolBoyBlood",    "EnemyHitDust",
        "SchoolBoyFatExplosion", "EnemyBusExplosion", "SchoolBoyBackpack", "SchoolKid"};

    ContentWorld() : w_(prepared()) {}
    ~ContentWorld() {
        pb::PlayerController::Lost = false;
        pb::PlayerController::Won = false;
    }

    TestWorld& world() { return w_; }
    pb::Scene& scene() { return w_.scene(); }

    void exercise() {
        pb::Templates& t = w_.engine().templates();
        std::vector<pb::ObjectRef> enemies;
        float x = -14;
        for (const char* kind : kKinds) {
            for (bool right : {false, true}) {
                pb::Vec3 euler = right ? pb::Vec3{0, 180, 0} : pb::Vec3{};
                if (pb::SceneObject* e = t.spawn(kind, {right ? -x : x, -4.4f, 0}, euler))
                    enemies.push_back(e);
            }
            x += 2;
        }
        float at = -12;
        for (const char* name : kSpawned) {
            t.spawn(name, {at, -3, 0});
            at += 1.2f;
        }
        w_.step(0.5);
        // Those still there: a blast may have taken some already.
        for (const pb::ObjectRef& e : enemies)
            if (pb::SceneObject* logic = e ? e->child(0) : nullptr)
                if (auto* enemy = logic->get<pb::Enemy>()) enemy->Die(true, true, true);
        w_.step(0.5);
    }

    // The error lines that name the asset.
    std::vector<std::string> linesNaming(const std::string& asset) {
        std::vector<std::string> out;
        for (const auto& l : w_.log().lines())
            if (l.level == pb::Log::Level::Error && l.text.find(asset) != std::string::npos)
                out.push_back(l.text);
        return out;
    }

  private:
    static TestWorld::Config prepared() {
        pb::PlayerController::Lost = false;
        pb::PlayerController::Won = false;
        return TestWorld::battle({});
    }
    TestWorld w_;
};

}  // namespace pbtest
