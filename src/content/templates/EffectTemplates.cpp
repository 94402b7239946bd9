/*
 * Registers two particle effects as templates that spawn a recipe by name, and builds the confetti
 * emitter on its own object.
 */
#include "content/templates/EffectTemplates.h"

#include "content/ContentKit.h"
#include "platform/engine/Engine.h"

namespace pb {

SceneObject& buildConfetti(Scene& s, SceneObject* parent, const ContentKit& kit) {
    SceneObject& root = s.create("Confetti", parent);
    kit.particles().attach(root, "Confetti");
    return root;
}

void registerEffectTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit) {
    // Capturing the bare pointer is enough, as it points to a string literal.
    for (const char* name : {"BusExplosion", "FireworkBurst"})
        engine.templates().add(name, [kit, name](Scene& s) -> SceneObject& {
            return kit->particles().spawn(s, name);
        });
}

}  // namespace pb
