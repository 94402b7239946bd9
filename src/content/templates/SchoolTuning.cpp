/*
 * Reads the schools' data file into a SchoolTuning, passing each default already in the struct as
 * the fallback together with the limits for that value. The list of places is settled first, from
 * the file or from the standard three. The last step opens each place's layout for the building's
 * size, so it has to follow the choice of places.
 */
#include "content/templates/SchoolTuning.h"

#include "content/Tuning.h"

namespace pb {
namespace {

using R = Tuning::Range;

constexpr R kPlace{-100, 100};

// The field's present range is passed in as the fallback, so pushX, pushY and spin each keep their
// own defaults.
DefectManager::Range rangeOf(const Tuning& t, DefectManager::Range fallback, R limits) {
    auto [a, b] = t.span({fallback.min, fallback.max}, limits);
    return {a, b};
}

// The three schools of the battle, when the file does not say.
std::vector<SchoolTuning::Place> standardSchools() {
    // No sizes are given here; each place starts with the 4 by 4.5 of its struct until its layout
    // is read.
    return {{"Left", "school-left", -7.5f},
            {"Center", "school-center", -2.3f},
            {"Right", "school-right", 3.0f}};
}

}  // namespace

SchoolTuning SchoolTuning::read(const std::string& asset) {
    SchoolTuning t;
    Tuning j = Tuning::read(asset);
    t.groundY = j.number("groundY", t.groundY, kPlace);
    Tuning places = j.at("schools");
    for (const Tuning& s : places.elements())
        t.schools.push_back({s.text("name", ""), s.text("layout", ""), s.number("x", 0.f, kPlace)});
    if (t.schools.empty()) {
        // The report depends on the whole file being there: without the file the standard schools
        // are taken with no report from here.
        if (j.present()) places.report("holds no schools", "Left, Center and Right");
        t.schools = standardSchools();
    }
    t.layer = j.text("physicsLayer", t.layer);
    Tuning b = j.at("blocks");
    t.blockLayer = b.text("layer", t.blockLayer);
    t.blockMass = b.number("mass", t.blockMass, {0.001, 1000});
    t.blockFriction = b.number("friction", t.blockFriction, {0, 100});
    t.blockBounciness = b.number("bounciness", t.blockBounciness, {0, 10});
    t.blockAngularDamping = b.number("angularDamping", t.blockAngularDamping, {0, 1000});
    t.blockShrink = b.number("colliderShrink", t.blockShrink, {0.01, 10});
    t.pushX = rangeOf(b.at("pushX"), t.pushX, {-1000, 1000});
    t.pushY = rangeOf(b.at("pushY"), t.pushY, {-1000, 1000});
    t.spin = rangeOf(b.at("spin"), t.spin, {-100000, 100000});
    // The limits start at 0.01, so the zero fallback can only mean an unusable size. Such an entry
    // is left out, and makeBlockFall then uses its own size for that picture.
    for (const auto& [name, px] : b.at("pixels").members())
        if (Vec2 size = px.vec2({0, 0}, {0.01, 10000}); size.x > 0) t.blockPixels[name] = size;
    for (const Tuning& c : j.at("cracks").elements())
        t.cracks.emplace_back(c.text("name", ""), c.number("atHealth", 0.f, {0, 100}));
    Tuning k = j.at("children");
    t.kidTemplate = k.text("template", t.kidTemplate);
    t.kidScale = k.number("figureScale", t.kidScale, {0.01, 100});
    t.kidOrder = k.whole("order", t.kidOrder, -32000, 32000);
    t.kidFrame = k.number("frameSeconds", t.kidFrame, {0.001, 60});
    t.upperLaneY = k.number("upperLaneY", t.upperLaneY, kPlace);
    t.lowerLaneY = k.number("lowerLaneY", t.lowerLaneY, kPlace);

    // Runs over the standard schools as well as those from the file. A missing layout leaves the
    // place's size unchanged.
    for (Place& place : t.schools) {
        Tuning layout = Tuning::read("data/layouts/" + place.layout + ".json");
        if (layout.present())
            place.size =
                layout.at("size").required(Tuning::show(place.size)).vec2(place.size, {0.01, 1000});
    }
    return t;
}

}  // namespace pb
