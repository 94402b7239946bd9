#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/enemies/EnemyClips.h"
#include "content/templates/enemies/EnemyTuning.h"
#include "platform/engine/Engine.h"

namespace pb {

class ContentKit;
class Enemy;
class PartsOfEnemy;
class Scene;
class SceneObject;

// What the enemy templates of one engine share: the tuning, and each kind's
// rest pose and animations, made the first time the kind is spawned.
class EnemyKit {
  public:
    explicit EnemyKit(std::shared_ptr<ContentKit> content);

    ContentKit& content() { return *content_; }
    const EnemyTuning& tuning() const { return tuning_; }
    // One controller per set in the kind's "animations".
    const std::vector<ControllerRef>& animations(const std::string& kind);
    // A keyed clip of "clips" on the kind's rig, made once.
    ClipRef clip(const std::string& kind, const std::string& clip, float seconds, bool loop);

  private:
    const Rig& rig(const std::string& kind);
    std::shared_ptr<ContentKit> content_;
    EnemyTuning tuning_;
    std::map<std::string, Rig> rigs_;
    std::map<std::string, std::vector<ControllerRef>> animations_;
    std::map<std::string, ClipRef> clips_;
};

// An enemy as the shared skeleton builder leaves it for its family to finish.
struct BuiltEnemy {
    SceneObject* root = nullptr;
    SceneObject* logic = nullptr;     // the first child, with the controller
    SceneObject* skeleton = nullptr;  // nullptr when the kind's layout is missing
    PartsOfEnemy* parts = nullptr;
    const EnemyTuning::Kind* kind = nullptr;
    const std::vector<ControllerRef>* animations = nullptr;
    EnemyKit* kit = nullptr;
};

// The root with its animator (the first set of animations) and
// dismemberment; the logic object with the reach, the solid circle, the hit
// shake and the controller `attach` puts there, tuned from the kind's block;
// the skeleton of the layout with a kinematic body and a joint per part; the
// centre that meets the bus; the stamp.
// `parts` makes the dismemberment on the root, for the kinds with a variant
// of their own; by default it is PartsOfEnemy.
using PartsMaker = std::function<PartsOfEnemy&(SceneObject& root)>;
BuiltEnemy buildEnemy(Scene& scene, EnemyKit& kit, const std::string& kind,
                      const std::function<Enemy&(SceneObject& logic)>& attach,
                      const PartsMaker& parts = {});

// The hit effect object of every enemy ("EnemyShake"); each hit spawns a copy.
SceneObject& buildHitShake(Scene& scene);

// Registers the template of one enemy kind: the shared skeleton with a
// `Controller` on its logic object, then `finish` for what only the family
// knows. The kind's tuning is its block under "kinds" in data/enemies.json.
template <class Controller>
void addEnemyKind(Engine& engine, const std::shared_ptr<EnemyKit>& kit, std::string kind,
                  std::function<void(BuiltEnemy&, Controller&)> finish = {},
                  PartsMaker parts = {}) {
    engine.templates().add(kind, [kit, kind, finish, parts](Scene& s) -> SceneObject& {
        Controller* controller = nullptr;
        BuiltEnemy e = buildEnemy(
            s, *kit, kind,
            [&](SceneObject& logic) -> Enemy& {
                controller = &logic.add<Controller>();
                return *controller;
            },
            parts);
        if (finish) finish(e, *controller);
        return *e.root;
    });
}

}  // namespace pb
