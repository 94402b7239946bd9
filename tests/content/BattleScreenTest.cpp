// The battle screen as a player sees it, at the three usual shapes of phone
// screen: what the controls and the HUD leave of the street, where the bus
// can go, and whether the schools' health bars can be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/campaignLevelController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RectF.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using pb::Vec2;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// A 16:9 phone, a tall modern one, a tablet.
const Shape kShapes[] = {{"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}, {"4:3", 1440, 1080}};

// The controls the thumbs use, over the bottom of the field.
const char* const kControls[] = {"Joystick",     "FireButton",   "ItemAbility0",
                                 "ItemAbility1", "ItemAbility2", "SputnikButton"};
// The top row of the HUD.
const char* const kTopRow[] = {"BusHeart",   "BusBarBack",     "ProgressBack",
                               "EnergyBack", "MissionsButton", "PauseButton"};

// A grown-up enemy stands this tall on the street.
constexpr float kEnemyHeight = 1.8f;

// World rectangles with y up: x, y the bottom left.
float area(const pb::RectF& r) {
    return r.w * r.h;
}
pb::RectF bounding(const std::vector<Vec2>& points) {
    Vec2 lo = points.front(), hi = points.front();
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct Battle : pbtest::TestWorld {
    Battle(const Shape& shape, std::string mode = "Campaign")
        : TestWorld(config(shape, std::move(mode))) {
        step(1.0);  // the camera settles over the schools, the UI is laid out
    }
    static Config config(const Shape& shape, std::string mode) {
        Config c = battle({{"currentMode", mode}, {"currentLevel", 6}});
        c.windowW = shape.width;
        c.windowH = shape.height;
        return c;
    }
    pb::Camera& camera() { return *pb::Camera::main(); }
    float ground() { return scene().find("Left")->transform().position().y; }

    // Where a UI element lies in the world, through the battle camera.
    pb::RectF inWorld(const std::string& name) {
        pb::SceneObject* o = scene().find(name);
        if (!o) throw std::runtime_error("no active UI element " + name);
        Vec2 corners[4];
        o->get<pb::RectTransform>()->screenCorners(corners);
        std::vector<Vec2> world;
        for (Vec2 c : corners)
            world.push_back(camera().screenToWorld(c));
        return bounding(world);
    }
    // The lowest edge of the HUD's top row, in the world (what the mode shows of it).
    float topRowBottom() {
        float bottom = camera().top();
        for (const char* name : kTopRow)
            if (scene().find(name)) bottom = std::min(bottom, inWorld(name).y);
        return bottom;
    }
    // The pictures of one school's health bar, as drawn.
    pb::RectF healthBar(const std::string& school) {
        engine().system<pb::RenderSystem>()->atlas();
        std::vector<Vec2> corners;
        // The bar hangs beside the building, under the school's root.
        pb::SceneObject* bar = scene().find(school)->parent()->findChild("HealthBar");
        if (!bar) throw std::runtime_error("no health bar on " + school);
        for (pb::SpriteRenderer* s : bar->getAllInChildren<pb::SpriteRenderer>()) {
            const pb::Sprite* picture = s->sprite();
            if (!picture) continue;
            Vec2 size = picture->worldSize();
            Vec2 lo = {-picture->pivot.x * size.x, -picture->pivot.y * size.y};
            Vec2 hi = lo + size;
            for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}})
                corners.push_back(s->transform().toWorld2D(c));
        }
        if (corners.empty()) throw std::runtime_error("nothing drawn on the bar of " + school);
        return bounding(corners);
    }
};

}  // namespace

// The street between the outer schools, where the enemies walk and strike the
// side schools, stays in view: with the camera over the schools as the battle
// starts, no control covers more than a tenth of the part of it on screen.
TEST(BattleScreen, NoControlCoversMuchOfTheStreetBetweenTheSchools) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Battle w(shape);
        auto& campaign = w.on<pb::campaignLevelController>("rushController");
        pb::RectF street{campaign.schoolsLeftEdge, w.ground(),
                         campaign.schoolsRightEdge - campaign.schoolsLeftEdge, kEnemyHeight};
        pb::Camera& cam = w.camera();
        pb::RectF view{cam.left(), cam.bottom(), cam.right() - cam.left(),
                       cam.top() - cam.bottom()};
        pb::RectF seen = street.intersect(view);
        ASSERT_GT(seen.w, 0.9f * street.w);  // nearly all of it is on screen
        for (const char* control : kControls) {
            SCOPED_TRACE(control);
            float covered = area(w.inWorld(control).intersect(seen)) / area(seen);
            EXPECT_LE(covered, 0.10f);
        }
    }
}

// Holding the stick up for long, the bus reaches the ceiling with the street
// still on screen and its body below the HUD's top row.
TEST(BattleScreen, TheCeilingKeepsTheStreetAndTheBusInView) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Battle w(shape);
        float start = w.tagged("BUS").transform().position().y;
        w.setStick({0, 1});
        w.step(10);
        pb::Camera& cam = w.camera();
        EXPECT_LT(cam.bottom(), w.ground());
        EXPECT_GT(cam.top(), w.ground());
        pb::SceneObject& bus = w.tagged("BUS");
        EXPECT_GT(bus.transform().position().y, start + 0.5f);  // it did climb
        float busTop = bus.transform().position().y + bus.get<pb::BoxCollider>()->size().y / 2;
        EXPECT_LT(busTop, w.topRowBottom());
    }
}

// The schools' health bars hang above the bus as it starts, under the top row
// of the HUD, and in deathmatch, with the markers, well apart from each other.
TEST(BattleScreen, TheSchoolsHealthBarsAreAboveTheBusAndApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Battle w(shape, "Deathmatch");
        pb::SceneObject& bus = w.tagged("BUS");
        float busTop = bus.transform().position().y + bus.get<pb::BoxCollider>()->size().y / 2;
        std::vector<pb::RectF> bars;
        for (const char* school : {"Left", "Center", "Right"}) {
            SCOPED_TRACE(school);
            pb::RectF bar = w.healthBar(school);
            EXPECT_GT(bar.y, busTop);
            EXPECT_LT(bar.y + bar.h, w.topRowBottom());
            bars.push_back(bar);
        }
        for (size_t a = 0; a < bars.size(); ++a)
            for (size_t b = a + 1; b < bars.size(); ++b) {
                pb::RectF gap = bars[a];
                gap.x -= 0.5f;
                gap.w += 1.f;  // half a unit of sky each side
                EXPECT_EQ(area(gap.intersect(bars[b])), 0.f) << a << " and " << b;
            }
    }
}
