#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/Tuning.h"
#include "platform/render/ParticleSettings.h"

namespace pb {

class Particles;
class Scene;
class SceneObject;

// The particle effects of the game as data/particles.json describes them, the
// way the sounds are recipes in sounds/catalogue.json.
namespace fx {

// One child object of an effect: an emitter, or a still picture (the glow
// under a fire) when `picture` is given.
struct Emitter {
    std::string name;
    ParticleSettings settings;
    std::string layer = "Default";  // drawing layer
    int order = 0;
    Vec2 position;
    float rotation = 0;  // degrees
    std::string picture;
    Color colour = Color::white();
    Vec2 scale{1, 1};
};

struct Effect {
    std::vector<Emitter> emitters;
    float seconds = 0;  // how long a spawned copy lives; 0: as long as what holds it
};

class Recipes {
  public:
    static Recipes read(const std::string& asset = "data/particles.json");
    static Recipes parse(const Tuning& file);

    // The effect of that name; an unknown one is one line and no emitters.
    const Effect& effect(std::string_view name) const;
    // Its first emitter's settings (quiet ones for an unknown effect).
    ParticleSettings settings(std::string_view effect) const;
    // Every emitter of the effect as a child of `parent`, in file order,
    // moved by `offset`.
    void build(Scene& scene, SceneObject& parent, std::string_view effect, Vec2 offset = {}) const;
    // A root named after the effect holding its emitters, removed after the
    // effect's seconds (2 when it gives none).
    SceneObject& spawn(Scene& scene, std::string_view effect, Vec2 offset = {}) const;
    // The first emitter on `object` itself, drawn as it says.
    Particles& attach(SceneObject& object, std::string_view effect) const;

  private:
    std::map<std::string, Effect, std::less<>> effects_;
    Tuning list_;  // data/particles.json's "effects", to report unknown names once
};

}  // namespace fx
}  // namespace pb
