#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;
class Scene;
class SceneObject;

// Effects that play once where they are spawned and then remove themselves:
// "BusExplosion" (the bus falls apart) and "FireworkBurst", from their
// recipes in data/particles.json.
void registerEffectTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit);

// A confetti emitter that covers the screen from above; inactive until a win.
SceneObject& buildConfetti(Scene& scene, SceneObject* parent, const ContentKit& kit);

}  // namespace pb
