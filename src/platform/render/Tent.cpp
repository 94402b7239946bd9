#include "platform/render/Tent.h"

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

SceneObject& buildTent(Scene& scene, const TentSettings& s) {
    using P = AnimationClip::Property;
    // Built as one piece, so its components start with every value in place.
    scene.beginBuild();
    SceneObject& tent = scene.create("tent");
    tent.tag = "tent";

    auto& cover =
        tent.add<SpriteRenderer>("builtin/white", s.color.withAlpha(s.openOnStart ? 1 : 0));
    cover.fillScreen = true;
    // The last layer is the one above everything, the UI included.
    cover.setSortingLayer(SortingLayers::names().empty() ? std::string(SortingLayers::kDefault)
                                                         : SortingLayers::names().back());
    cover.setOrderInLayer(1000);

    auto fade = [](const char* name, float from, float to, float seconds) {
        auto clip = std::make_shared<AnimationClip>(name, seconds);
        clip->curve("", P::Alpha, {{0, from}, {seconds, to}});
        return clip;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->trigger("DARK");
    if (s.openOnStart) controller->state("Open", fade("tentOpen", 1, 0, s.openSeconds));
    // Clear holds no clip, so clips played by the ClipPlayer are not overridden.
    controller->state("Clear", nullptr);
    controller->state("Dark", fade("tentDark", 0, 1, s.fadeSeconds));
    if (s.openOnStart) controller->transition("Open", "Clear").afterExitTime(1);
    controller->fromAnyState("Dark").whenTrigger("DARK");
    tent.add<Animator>(controller);

    auto& clips = tent.add<ClipPlayer>();
    clips.playAutomatically = false;
    clips.addClip(fade("darker", 0, 1, s.fadeSeconds));
    clips.addClip(fade("darkerTest", 0, 1, s.fadeSeconds));
    clips.setDefaultClip("darker");
    scene.endBuild();
    return tent;
}

}  // namespace pb
