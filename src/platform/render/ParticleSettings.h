#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace pb {

// Everything that shapes a particle effect; the content fills one in per
// effect (blood, smoke, sparks, confetti). Ranges draw a value between their
// two ends for every particle.
struct ParticleSettings {
    struct Range {
        float min = 0, max = 0;
        constexpr Range() = default;
        constexpr Range(float v) : min(v), max(v) {}  // NOLINT: a single value is a range
        constexpr Range(float a, float b) : min(a), max(b) {}
        constexpr float at(float u) const { return min + (max - min) * u; }
    };
    struct ColorRange {
        Color a = Color::white(), b = Color::white();
        constexpr ColorRange() = default;
        constexpr ColorRange(Color c) : a(c), b(c) {}  // NOLINT: a single colour is a range
        constexpr ColorRange(Color c0, Color c1) : a(c0), b(c1) {}
    };
    // Keys over the particle's life, 0 at birth and 1 at death; an empty list
    // changes nothing.
    struct Gradient {
        std::vector<std::pair<float, Color>> keys;
        Color at(float t) const;
    };
    struct Curve {
        std::vector<std::pair<float, float>> keys;
        float at(float t) const;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int minCount = 10, maxCount = 10;
        int cycles = 1;         // how many times
        float interval = 0.1f;  // seconds between repeats
    };
    enum class Shape {
        Point,   // from the emitter's origin, in random directions
        Circle,  // from inside a circle (or its edge), outwards
        Cone,    // from a line across the local y axis, up along local y within ±angle
        Box,     // from inside a box, up along local y
    };
    enum class Space { Local, World };

    // Emission
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnCreate = true;
    float startDelay = 0;
    float rateOverTime = 10;  // particles per second
    std::vector<Burst> bursts;
    int maxParticles = 1000;  // the pool's size; no more are alive at once

    // Each particle at birth
    Range startLifetime{5};
    Range startSpeed{5};       // world units per second
    Range startSize{1};        // world units (the picture's longer side)
    Range startRotation{0};    // degrees
    Range angularVelocity{0};  // degrees per second
    ColorRange startColor;

    // Over its life
    Vec2 gravity{0, 0};  // world units per second squared
    float drag = 0;      // fraction of the speed lost per second
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;

    // Where they come from
    Shape shape = Shape::Cone;
    float radius = 1;       // circle and cone
    bool fromEdge = false;  // circle: only from its rim
    float angle = 25;       // cone: half the opening, degrees
    Vec2 boxSize{1, 1};
    Space space = Space::Local;

    // How they look
    std::string sprite = "builtin/dot";
    Renderer::Blend blend = Renderer::Blend::Alpha;

    uint32_t seed = 0;  // 0: every emitter draws its own sequence
};

}  // namespace pb
