#pragma once

namespace pb {

class Engine;
class Scene;
class SceneObject;

// Effects that play once where they are spawned and then remove themselves:
// "BusExplosion" (the bus falls apart), "Confetti", "FireworkBurst".
void registerEffectTemplates(Engine& engine);

// A confetti emitter that covers the screen from above; inactive until a win.
SceneObject& buildConfetti(Scene& scene, SceneObject* parent);

}  // namespace pb
