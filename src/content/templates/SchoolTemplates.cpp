#include "content/templates/SchoolTemplates.h"

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/render/Layout.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

constexpr float kGroundY = -5;
struct SchoolPlace {
    const char* name;
    const char* layout;
    float x;
};
constexpr SchoolPlace kSchools[] = {{"Left", "school-left", -7.5f},
                                    {"Center", "school-center", -2.3f},
                                    {"Right", "school-right", 3.0f}};

}  // namespace

void buildSchools(Scene& s) {
    SceneObject& schools = s.create("school");
    for (const SchoolPlace& place : kSchools) {
        const Layout* layout = Layout::shared(place.layout);
        if (!layout) continue;
        SceneObject& root = layout->build(s, &schools);
        root.transform().setPosition({place.x, kGroundY, 0});
        SceneObject* building = root.findChild(place.name);
        if (!building) continue;
        building->tag = "school";
        // The intact look: broken variants wait hidden until the damage shows.
        for (const char* part : {"DestroyedClock", "DestroyedTab", "WindowSmash1", "WindowSmash2"})
            if (SceneObject* o = building->findChild(part))
                if (auto* sr = o->get<SpriteRenderer>()) sr->setEnabled(false);
        if (SceneObject* blocks = building->findChild("Container"))
            for (SceneObject* block : blocks->children())
                if (auto* sr = block->get<SpriteRenderer>()) sr->setEnabled(false);
        for (SceneObject* window : building->children())
            if (window->name.rfind("Window", 0) == 0)
                if (SceneObject* broken = window->findChild("WindowBroken"))
                    if (auto* sr = broken->get<SpriteRenderer>()) sr->setEnabled(false);
    }
}

}  // namespace pb
