/*
 * Turns named animation values into movement of the element's anchored position. The slide values
 * only store a target, and each progress value then places the element between its starting point
 * and that target.
 */
#include "platform/ui/SlideTween.h"

#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/render/AnimationClip.h"
#include "platform/ui/RectTransform.h"

namespace pb {

bool SlideTween::setAnimatedValue(std::string_view property, float value) {
    auto* rt = object().get<RectTransform>();
    if (!rt) return false;
    if (property == "slideX") {
        to_.x = value;
        haveX_ = true;
        return true;
    }
    if (property == "slideY") {
        to_.y = value;
        haveY_ = true;
        return true;
    }
    if (property != "slideProgress") return false;
    Vec2 now = rt->anchoredPosition();
    // The start is taken again on the first progress value and whenever progress falls, so a
    // replay dropping from 1 to 0 leaves from where the element stands now.
    if (progress_ < 0 || value < progress_ || (value == 0 && progress_ != 0)) from_ = now;
    progress_ = value;
    Vec2 p = from_ + (to_ - from_) * value;
    // An axis that was never given a target keeps its present position.
    rt->setAnchoredPosition({haveX_ ? p.x : now.x, haveY_ ? p.y : now.y});
    return true;
}

std::shared_ptr<AnimationClip> SlideTween::clip(std::string name, Vec2 to, float seconds) {
    using I = AnimationClip::Interpolation;
    auto c = std::make_shared<AnimationClip>(std::move(name), seconds);
    c->custom("", "slideX", {{0, to.x}}, I::Step);
    c->custom("", "slideY", {{0, to.y}}, I::Step);
    c->custom("", "slideProgress", {{0, 0}, {seconds, 1}}, I::Smooth);
    return c;
}

}  // namespace pb
