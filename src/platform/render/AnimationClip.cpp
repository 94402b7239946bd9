/*
 * Builds clips in code and reads values back out of them. The chainable builders put each track's
 * keys in time order through addTrack and keep the events in time order, and length(), keyAt() and
 * sample() rely on that order instead of searching unsorted data. A track is read on its own for a
 * given time, with no state kept between reads.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

namespace pb {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

AnimationClip::Track& AnimationClip::addTrack(std::string path, Property property,
                                              std::vector<Key> keys, Interpolation interpolation) {
    // The stable sort leaves keys of equal time in the order given, so two of them make a jump:
    // with {1, 5} and {1, 9} followed by a later key, the value runs towards 5 and is 9 from time
    // 1 on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    Track t;
    t.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    t.keys = std::move(keys);
    tracks_.push_back(std::move(t));
    return tracks_.back();
}

AnimationClip& AnimationClip::curve(std::string path, Property property, std::vector<Key> keys,
                                    Interpolation interpolation) {
    // A sprite name or an on/off flag has no halfway value, so the interpolation asked for is
    // overridden.
    if (property == Property::Sprite || property == Property::Active)
        interpolation = Interpolation::Step;
    addTrack(std::move(path), property, std::move(keys), interpolation);
    return *this;
}

AnimationClip& AnimationClip::custom(std::string path, std::string property, std::vector<Key> keys,
                                     Interpolation interpolation) {
    addTrack(std::move(path), Property::Custom, std::move(keys), interpolation).custom =
        std::move(property);
    return *this;
}

AnimationClip& AnimationClip::sprites(std::string path,
                                      std::vector<std::pair<float, std::string>> keys) {
    std::vector<Key> k;
    for (auto& [t, name] : keys) {
        k.emplace_back(t, 0.f);
        k.back().text = std::move(name);
    }
    addTrack(std::move(path), Property::Sprite, std::move(k), Interpolation::Step);
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, std::vector<std::pair<float, bool>> keys) {
    std::vector<Key> k;
    for (auto& [t, on] : keys)
        k.emplace_back(t, on ? 1.f : 0.f);
    addTrack(std::move(path), Property::Active, std::move(k), Interpolation::Step);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string name, std::string argument) {
    Event e{time, std::move(name), std::move(argument)};
    // The upper bound lies past the events of the same time, so those stay in the order they were
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const Event& ev) { return t < ev.time; });
    events_.insert(at, std::move(e));
    return *this;
}

// A positive length wins even when keys or events lie beyond it. Otherwise the latest time counts,
// and a clip with neither keys nor events gives 0.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float end = 0;
    for (const Track& t : tracks_)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const Event& e : events_)
        end = std::max(end, e.time);
    return end;
}

const AnimationClip::Key* AnimationClip::Track::keyAt(float time) const {
    if (keys.empty()) return nullptr;
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    // Before the first key there is none in force, so the first one stands in. With keys at 0 and
    // 0.6, time 0.5 gives the first and 0.6 the second.
    return it == keys.begin() ? &keys.front() : &*(it - 1);
}

float AnimationClip::Track::sample(float time) const {
    if (keys.empty()) return 0;
    // These two returns also guarantee that the search below finds a key with another before it,
    // so both next and next - 1 can be read.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (interpolation == Interpolation::Step || b.time <= a.time) return a.value;
    float u = (time - a.time) / (b.time - a.time);
    // Eases in and out while keeping both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.156, and 0.5
    // stays 0.5.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

}  // namespace pb
