#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pb {

// A timed change of properties of an object and the objects under it, built
// in code by the content. Each track names its target by a path relative to
// the animated object ("" is the object itself, "Body/Head" a grandchild), a
// property and keys. Events raise a name on the animated object at a time.
//
//   auto walk = std::make_shared<AnimationClip>("walk", 0.8f, true);
//   walk->curve("Body/UpperLegL", AnimationClip::Property::RotationZ,
//               {{0, -20}, {0.4f, 20}, {0.8f, -20}});
//   walk->sprites("Body/Head", {{0, "characters/standart-head"},
//                               {0.6f, "characters/standart-head-blink"}});
//   walk->event(0.4f, "Step");
class AnimationClip {
  public:
    enum class Property {
        PositionX,
        PositionY,
        PositionZ,  // local position
        RotationZ,
        RotationX,
        RotationY,  // local Euler angles, degrees
        ScaleX,
        ScaleY,
        ScaleZ,  // local scale
        ColorR,
        ColorG,
        ColorB,
        Alpha,   // the SpriteRenderer's colour
        Sprite,  // the SpriteRenderer's sprite (stepped)
        Active,  // the object's active flag (stepped)
        Custom,  // a named value for an AnimatedProperties component
    };
    enum class Interpolation { Linear, Step, Smooth };

    struct Key {
        float time = 0;
        float value = 0;
        std::string text;  // sprite names

        Key() = default;
        Key(float t, float v) : time(t), value(v) {}
    };
    struct Track {
        std::string path;
        Property property = Property::PositionX;
        std::string custom;  // the name for Custom tracks
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;  // sorted by time

        // The value at `time` (held before the first key and after the last).
        float sample(float time) const;
        // The key in force at `time` (the last one at or before it).
        const Key* keyAt(float time) const;
    };
    struct Event {
        float time = 0;
        std::string name;
        std::string argument;
    };

    // `length` 0: as long as the last key or event.
    explicit AnimationClip(std::string name, float length = 0, bool loop = false);

    AnimationClip& curve(std::string path, Property property, std::vector<Key> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& custom(std::string path, std::string property, std::vector<Key> keys,
                          Interpolation interpolation = Interpolation::Linear);
    AnimationClip& sprites(std::string path, std::vector<std::pair<float, std::string>> keys);
    AnimationClip& active(std::string path, std::vector<std::pair<float, bool>> keys);
    AnimationClip& event(float time, std::string name, std::string argument = {});

    const std::string& name() const { return name_; }
    float length() const;
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Event>& events() const { return events_; }

  private:
    Track& addTrack(std::string path, Property property, std::vector<Key> keys,
                    Interpolation interpolation);
    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace pb
