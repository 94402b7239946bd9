/*
 * Prepares the children's animations in the kit and builds a child from them. The root carries the
 * six routes, which move it, while its "Figure" child carries the leg cycle, and the routes also
 * set the figure's facing and fade. Call makeKidClips before buildSchoolKid, which needs the
 * routes and looks up a cycle for the chosen figure.
 */
#include <string>

#include "content/templates/SchoolKit.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "scenery/cirScript.h"

namespace pb {
namespace {

using P = AnimationClip::Property;

// The figures of the children: "schools/kid-a-run-1" and on.
constexpr char kFigures[] = {'a', 'b', 'c'};

// One way out of the door: down the steps to the lane, then along it to
// `distance` (negative: to the left), fading in at the door and out at the end.
ClipRef runClip(const char* name, float seconds, float laneY, float distance, float scale) {
    auto c = std::make_shared<AnimationClip>(name, seconds, false);
    constexpr float kOut = 0.45f;  // from the door down to the lane
    // The steps cover 6 percent of the way: a run of -7.5 is at -0.45 on reaching the lane.
    c->curve("", P::PositionX, {{0, 0}, {kOut, distance * 0.06f}, {seconds, distance}});
    c->curve("", P::PositionY,
             {{0, 0}, {kOut * 0.5f, laneY * 0.25f}, {kOut, laneY}, {seconds, laneY}},
             AnimationClip::Interpolation::Smooth);
    // A run to the left mirrors the figure through a negative width.
    c->curve("Figure", P::ScaleX, {{0, distance < 0 ? -scale : scale}},
             AnimationClip::Interpolation::Step);
    // The keys stay in order only if seconds is above 0.9; a run of 5 starts fading at 4.4 and is
    // gone at 4.95.
    c->curve("Figure", P::Alpha, {{0, 0}, {0.3f, 1}, {seconds - 0.6f, 1}, {seconds - 0.05f, 0}});
    return c;
}

// Three pictures make four steps, 1, 2, 3, 2, so the loop passes back through the middle pose.
ClipRef runCycle(char kid, float frame) {
    std::string base = std::string("schools/kid-") + kid + "-run-";
    auto c = std::make_shared<AnimationClip>("run", 4 * frame, true);
    c->sprites(
        "",
        {{0, base + "1"}, {frame, base + "2"}, {2 * frame, base + "3"}, {3 * frame, base + "2"}});
    return c;
}

}  // namespace

void makeKidClips(SchoolKit& kit) {
    const SchoolTuning& t = kit.tuning;
    float k = t.kidScale, up = t.upperLaneY, down = t.lowerLaneY;
    kit.runs = {
        runClip("UpperCenter", 6.5f, up, -7.5f, k), runClip("Upper1", 6.5f, up, -7.5f, k),
        runClip("Upper2", 5.0f, up, 5.8f, k),       runClip("DownCenter", 7.5f, down, 8.5f, k),
        runClip("Down1", 5.0f, down, -5.8f, k),     runClip("Down2", 6.5f, down, 7.5f, k)};
    for (char kid : kFigures)
        kit.runCycles[kid] = runCycle(kid, t.kidFrame);
}

SceneObject& buildSchoolKid(Scene& s, const SchoolKit& kit) {
    const SchoolTuning& t = kit.tuning;
    SceneObject& root = s.create(t.kidTemplate);
    root.add<cirScript>();
    auto& path = root.add<ClipPlayer>();
    for (const ClipRef& c : kit.runs)
        path.addClip(c);
    path.playAutomatically = false;

    // The index must stay within 0 to 2, one for each entry of kFigures.
    char kid = kFigures[static_cast<size_t>(Random::range(0, 3))];
    SceneObject& figure = s.create("Figure", &root);
    figure.transform().setLocalScale({t.kidScale, t.kidScale, 1});
    auto& sprite = figure.add<SpriteRenderer>(std::string("schools/kid-") + kid + "-run-1");
    // Starts transparent, so the child stays unseen at the door until a route is played and fades
    // it in.
    sprite.color = Color::white().withAlpha(0);
    sprite.setSortingLayer("School");
    sprite.setOrderInLayer(t.kidOrder);
    figure.add<ClipPlayer>().addClip(kit.runCycles.at(kid));
    return root;
}

}  // namespace pb
