#pragma once

// The rag doll the tests and the physics benchmark share: 11 parts joined by
// 10 hinges, shaped like an enemy about 1.6 units tall, every part of mass 2
// as the enemies' parts are when they die. Header only, so the benchmark can
// build the same doll through the physics layer and with raw Box2D.

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Hinge.h"

namespace pbtest {

struct RagDollPart {
    const char* name;
    pb::Vec2 at;    // centre, relative to the doll's origin (hips)
    pb::Vec2 size;  // box size; a circle when size.y == 0 (size.x is the radius)
};

struct RagDollHinge {
    int part, parent;
    pb::Vec2 anchor;  // relative to the doll's origin
    float lower, upper;
};

// Sizes and places are multiples of 1/64, exact in floating point, so the
// benchmark's two builds of the doll (through the layer, and raw) start from
// the very same numbers and stay alike for as long as the chaos of a tumble
// allows.
inline const std::vector<RagDollPart>& ragDollParts() {
    static const std::vector<RagDollPart> parts = {
        {"Hips", {0, 0}, {0.375f, 0.1875f}},
        {"Body", {0, 0.3125f}, {0.375f, 0.5f}},
        {"Head", {0, 0.75f}, {0.15625f, 0}},
        {"ArmL", {-0.28125f, 0.40625f}, {0.125f, 0.3125f}},
        {"HandL", {-0.28125f, 0.125f}, {0.09375f, 0.28125f}},
        {"ArmR", {0.28125f, 0.40625f}, {0.125f, 0.3125f}},
        {"HandR", {0.28125f, 0.125f}, {0.09375f, 0.28125f}},
        {"LegL", {-0.09375f, -0.28125f}, {0.140625f, 0.375f}},
        {"FootL", {-0.09375f, -0.65625f}, {0.125f, 0.375f}},
        {"LegR", {0.09375f, -0.28125f}, {0.140625f, 0.375f}},
        {"FootR", {0.09375f, -0.65625f}, {0.125f, 0.375f}},
    };
    return parts;
}

inline const std::vector<RagDollHinge>& ragDollHinges() {
    static const std::vector<RagDollHinge> hinges = {
        {1, 0, {0, 0.078125f}, -30, 30},         {2, 1, {0, 0.5625f}, -40, 40},
        {3, 1, {-0.28125f, 0.5625f}, -120, 120}, {4, 3, {-0.28125f, 0.25f}, -140, 0},
        {5, 1, {0.28125f, 0.5625f}, -120, 120},  {6, 5, {0.28125f, 0.25f}, -140, 0},
        {7, 0, {-0.09375f, -0.09375f}, -90, 40}, {8, 7, {-0.09375f, -0.46875f}, 0, 140},
        {9, 0, {0.09375f, -0.09375f}, -90, 40},  {10, 9, {0.09375f, -0.46875f}, 0, 140},
    };
    return hinges;
}

constexpr float kRagDollPartMass = 2.f;
// Joint friction, so limbs settle instead of swinging for ever.
constexpr float kRagDollFriction = 0.5f;

// The way the enemy templates build a skeleton: each part a child of the part
// it hangs from, with a body and a collider, and a hinge to that part.
inline pb::SceneObject& buildRagDoll(pb::Scene& scene, pb::BodyType type = pb::BodyType::Dynamic) {
    pb::SceneObject& root = scene.create("Enemy");
    const auto& parts = ragDollParts();
    std::vector<int> parentOf(parts.size(), -1);
    for (const RagDollHinge& h : ragDollHinges())
        parentOf[h.part] = h.parent;
    std::vector<pb::SceneObject*> objects;
    for (size_t i = 0; i < parts.size(); ++i) {
        const RagDollPart& p = parts[i];
        int up = parentOf[i];
        pb::SceneObject& o = scene.create(p.name, up < 0 ? &root : objects[up]);
        pb::Vec2 local = up < 0 ? p.at : p.at - parts[up].at;
        o.transform().setLocalPosition({local.x, local.y, 0});
        pb::Body& body = o.add<pb::Body>(type);
        body.setMass(kRagDollPartMass);
        if (p.size.y == 0)
            o.add<pb::CircleCollider>(p.size.x);
        else
            o.add<pb::BoxCollider>(p.size);
        objects.push_back(&o);
    }
    for (const RagDollHinge& h : ragDollHinges()) {
        pb::SceneObject& o = *objects[h.part];
        pb::Hinge& hinge = o.add<pb::Hinge>();
        hinge.setConnectedBody(objects[h.parent]->get<pb::Body>());
        hinge.setAnchor(h.anchor - parts[h.part].at);
        hinge.setLimits(h.lower, h.upper);
        hinge.setUseLimits(true);
        hinge.setMotor(0, kRagDollFriction);
        hinge.setUseMotor(true);
    }
    return root;
}

}  // namespace pbtest
