/*
 * Ties a clip's tracks to objects and plays them back without keeping any time of its own. bind()
 * resolves the targets, clipTime() folds elapsed time into the clip, and apply() writes the values
 * for that time. eventsBetween() works on unfolded elapsed time, so that it can tell one pass of a
 * loop from the next, and deliver() hands its result to listeners.
 */
#include "platform/render/ClipSampler.h"

#include <cmath>

#include "platform/render/AnimationEventListener.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void ClipSampler::bind(ClipRef clip, SceneObject& root) {
    clip_ = std::move(clip);
    targets_.clear();
    if (!clip_) return;
    for (const auto& t : clip_->tracks()) {
        SceneObject* o = t.path.empty() ? &root : root.findChild(t.path);
        Target target;
        target.object = o;
        if (o) target.sprite = o->get<SpriteRenderer>();
        // A path that finds nothing still gets an entry, because apply() pairs targets_[i] with
        // track i. The sprite renderer is looked up here only, so one added later is not seen
        // until the next bind().
        targets_.push_back(target);
    }
}

void ClipSampler::unbind() {
    clip_.reset();
    targets_.clear();
}

float ClipSampler::clipTime(double elapsed) const {
    if (!clip_) return 0;
    float len = clip_->length();
    if (len <= 0) return 0;
    // A loop wraps at its length: with a length of 2, elapsed 5 gives 1 and elapsed 2 gives 0. The
    // other branch would hold both at 2.
    if (clip_->loop()) return static_cast<float>(std::fmod(std::max(elapsed, 0.0), double(len)));
    return static_cast<float>(std::clamp(elapsed, 0.0, double(len)));
}

namespace {

// Lets apply() leave out the transform setter when the sampled value equals the current one.
void setIfChanged(float& slot, float v, bool& changed) {
    if (slot != v) {
        slot = v;
        changed = true;
    }
}

}  // namespace

void ClipSampler::apply(float time) {
    if (!clip_) return;
    using P = AnimationClip::Property;
    const auto& tracks = clip_->tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto& track = tracks[i];
        SceneObject* o = targets_[i].object.get();
        if (!o || track.keys.empty()) continue;
        Transform& tf = o->transform();
        bool changed = false;
        switch (track.property) {
            case P::PositionX:
            case P::PositionY:
            case P::PositionZ: {
                // Each track drives one axis, so the whole vector is read, one component replaced
                // and the rest written back. Tracks for X and Y on the same object therefore add
                // up instead of overwriting each other.
                Vec3 p = tf.localPosition();
                float* c = track.property == P::PositionX   ? &p.x
                           : track.property == P::PositionY ? &p.y
                                                            : &p.z;
                setIfChanged(*c, track.sample(time), changed);
                if (changed) tf.setLocalPosition(p);
                break;
            }
            case P::RotationZ:
            case P::RotationX:
            case P::RotationY: {
                Vec3 e = tf.localEuler();
                float* c = track.property == P::RotationX   ? &e.x
                           : track.property == P::RotationY ? &e.y
                                                            : &e.z;
                setIfChanged(*c, track.sample(time), changed);
                if (changed) tf.setLocalEuler(e);
                break;
            }
            case P::ScaleX:
            case P::ScaleY:
            case P::ScaleZ: {
                Vec3 s = tf.localScale();
                float* c = track.property == P::ScaleX   ? &s.x
                           : track.property == P::ScaleY ? &s.y
                                                         : &s.z;
                setIfChanged(*c, track.sample(time), changed);
                if (changed) tf.setLocalScale(s);
                break;
            }
            case P::ColorR:
            case P::ColorG:
            case P::ColorB:
            case P::Alpha: {
                SpriteRenderer* sr = targets_[i].sprite.get();
                if (!sr) break;
                float* c = track.property == P::ColorR   ? &sr->color.r
                           : track.property == P::ColorG ? &sr->color.g
                           : track.property == P::ColorB ? &sr->color.b
                                                         : &sr->color.a;
                *c = track.sample(time);
                break;
            }
            case P::Sprite: {
                SpriteRenderer* sr = targets_[i].sprite.get();
                if (sr)
                    if (const auto* k = track.keyAt(time)) sr->setSprite(k->text);
                break;
            }
            case P::Active: {
                // Active is sampled as a number and read as on above one half; exactly 0.5 is off.
                bool on = track.sample(time) > 0.5f;
                if (o->activeSelf() != on) o->setActive(on);
                break;
            }
            case P::Custom: {
                float v = track.sample(time);
                for (auto* c : o->getAll<AnimatedProperties>())
                    c->setAnimatedValue(track.custom, v);
                break;
            }
        }
    }
}

void ClipSampler::eventsBetween(double from, double to, bool includeFrom,
                                std::vector<AnimationClip::Event>& out) const {
    if (!clip_ || clip_->events().empty() || to < from) return;
    double len = clip_->length();
    // The start is left out and the end counted, so steps that follow each other neither miss nor
    // repeat an event on their common border.
    auto inside = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!clip_->loop() || len <= 0) {
        for (const auto& e : clip_->events())
            if (inside(e.time)) out.push_back(e);
        return;
    }
    // Long jumps (a huge frame) raise each event at most once per pass.
    double first = std::floor(from / len), last = std::floor(to / len);
    // Keeps at most three passes, the latest ones. With a length of 1, going from 0 to 10.5 gives
    // passes 0 to 10, cut to 8, 9 and 10.
    if (last - first > 2) first = last - 2;
    for (double k = first; k <= last; ++k)
        for (const auto& e : clip_->events())
            if (inside(k * len + e.time)) out.push_back(e);
}

void ClipSampler::deliver(SceneObject& object, const std::vector<AnimationClip::Event>& events,
                          const std::function<void(const AnimationClip::Event&)>& callback) {
    if (events.empty()) return;
    // A listener may destroy the object, so the reference is tested before each event and the
    // remaining ones are dropped once it is empty.
    ObjectRef keep(object);
    for (const auto& e : events) {
        if (!keep) return;
        for (auto* l : object.getAll<AnimationEventListener>())
            l->onAnimationEvent(e.name, e.argument);
        if (callback) callback(e);
    }
}

}  // namespace pb
