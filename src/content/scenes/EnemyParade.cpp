#include "content/scenes/EnemyParade.h"

#include <limits>

#include "content/ContentKit.h"
#include "content/Services.h"
#include "enemies/DamageDummy.h"
#include "enemies/EnemyParadeController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/Layout.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

constexpr float kGroundY = -5;
constexpr float kStandInX = -2.3f;
constexpr float kNever = std::numeric_limits<float>::quiet_NaN();

void buildParade(Scene& s, ContentKit& kit) {
    placeServices(s);

    // The battle's town: sky, far houses, the street and the ground line.
    if (const Layout* city = Layout::shared("background-city")) {
        SceneObject& town = city->build(s, nullptr);
        DestructibleSprite::makeDestructibleUnder(town, {"Road", "Groundline"});
    }
    SceneObject& ground = s.create("GroundlineBody");
    ground.transform().setPosition({-2.5f, kGroundY - 1, 0});
    ground.setLayer(kit.layer("Scenery"));
    ground.add<BoxCollider>(Vec2{47, 2});

    // A school to beat: the centre school's look, a wall the enemies' reach
    // meets, and no school logic behind it.
    // Named and tagged as a school, so that the gunners aim at it.
    SceneObject& standIn = s.create("Center");
    standIn.tag = "school";
    standIn.transform().setPosition({kStandInX, kGroundY, 0});
    if (const Layout* school = Layout::shared("school-center")) {
        SceneObject& look = school->build(s, &standIn);
        DestructibleSprite::makeDestructibleUnder(look, {"Body", "Steps"});
        // The intact look, without the bar of a real school.
        for (const char* part : {"DestroyedClock", "DestroyedTab", "WindowSmash1", "WindowSmash2",
                                 "Container", "Ruin", "HealthBar"})
            if (SceneObject* o = look.findDescendant(part)) o->setActive(false);
        std::vector<SceneObject*> todo{&look};
        while (!todo.empty()) {
            SceneObject* o = todo.back();
            todo.pop_back();
            for (SceneObject* c : o->children())
                todo.push_back(c);
            if (o->name == "WindowBroken") o->setActive(false);
        }
        standIn.add<DamageDummy>().look = &look;
    } else {
        standIn.add<DamageDummy>();
    }
    standIn.setLayer(kit.layer("Scenery"));
    // As the battle's schools: a trigger that the reach meets and remains fall past.
    auto& wall = standIn.add<BoxCollider>(Vec2{4, 4.4f});
    wall.setOffset({0, 2.2f});
    wall.setTrigger(true);

    SceneObject& cam = s.create("Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({-2.5f, -1.3f, 0});
    auto& camera = cam.add<Camera>();
    camera.halfHeight = 5.4f;
    camera.background = Color::hex("#8fd3ffff");

    // Who comes when, and who falls where (in view, before the school).
    using E = EnemyParadeController::Entry;
    SceneObject& holder = s.create("Parade");
    auto& parade = holder.add<EnemyParadeController>();
    parade.roundSeconds = 20;
    parade.timetable = {
        E{0.0f, "EnemyStandart", false, kNever},
        E{0.2f, "EnemyDirector", false, kNever},
        E{0.4f, "EnemyStandart", true, kNever},
        E{1.0f, "EnemyBig", false, kNever},
        E{1.6f, "EnemyHimichka", true, kNever},
        E{2.0f, "EnemyStandart", false, -9.5f, true, true, true},
        E{3.0f, "EnemyStandart", true, 5.2f, false, true, false},
        E{3.5f, "EnemyFizik", false, kNever},
        E{4.0f, "SchoolBoy", false, -8.5f},
        E{5.0f, "SchoolBoyFat", true, kNever},
        E{6.5f, "EnemyStandart", false, -10.5f, true, true, false},
        E{7.0f, "SchoolBoy", true, kNever},
        E{8.0f, "EnemyStandart", true, 6.8f, true, true, true},
        E{8.5f, "EnemyBig", true, kNever},
        E{9.5f, "EnemyStandart", false, kNever},
        E{11.0f, "SchoolBoyFat", false, kNever},
        E{12.0f, "SchoolBoy", true, 4.0f},
        E{13.0f, "EnemyStandart", false, -11.8f, false, true, true},
    };
}

}  // namespace

void registerEnemyParadeScene(Engine& engine, const std::shared_ptr<ContentKit>& kit) {
    engine.scenes().add("EnemyParade", [kit](Scene& s) { buildParade(s, *kit); });
}

}  // namespace pb
