/*
 * Fills in a map tile from its own object name and the stars saved for that level, then handles
 * the touch that picks it. onStart() walks the tile's descendants once, setting the number and
 * collecting the star objects in tree order, and hides those not earned. A touch starts Choose(),
 * which stores the level before the map is loaded again.
 */
#include "menus/miniLevel.h"

#include <charconv>
#include <functional>

#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "prefs/PrefKeys.h"

namespace pb {
namespace {

// The level a tile stands for: its name, a number (0 when it is none).
int levelOf(const std::string& name) {
    // from_chars leaves n untouched when no digits lead the name, and stops at the first other
    // character: "12b" gives 12.
    int n = 0;
    std::from_chars(name.data(), name.data() + name.size(), n);
    return n;
}

// Depth first, parents before children; the starting object itself is not visited.
void eachDescendant(SceneObject& o, const std::function<void(SceneObject&)>& f) {
    for (SceneObject* c : o.children()) {
        f(*c);
        eachDescendant(*c, f);
    }
}

}  // namespace

void miniLevel::onStart() {
    const std::string& name = object().name;
    std::vector<SceneObject*> front;
    eachDescendant(object(), [&](SceneObject& o) {
        if (o.name == "leveltext")
            if (auto* t = o.get<Text>()) t->text = name;
        if (o.parent() && o.parent()->name == "starsfront") front.push_back(&o);
    });
    int v = keys::starsCountedOnLevel(levelOf(name)).get();
    // The index of the first star to hide: 2 stars hide only index 2, none hide 0 to 2.
    size_t hideFrom = v <= 0 ? 0 : v == 1 ? 1 : v == 2 ? 2 : 3;
    for (size_t i = hideFrom; i < front.size() && i < 3; ++i)
        front[i]->setActive(false);
    if (name == "1")
        for (SceneObject* a = object().parent(); a; a = a->parent())
            if (a->name == "1") {
                eachDescendant(*a, [](SceneObject& o) {
                    if (o.name == "Name")
                        if (auto* t = o.get<Text>()) t->text = "HAPPY HALLOWEEN";
                });
                break;
            }
}

void miniLevel::onTouchReleasedAsButton() {
    startRoutine(Choose());
}

Routine miniLevel::Choose() {
    menu::playClip("tent");
    keys::currentLevel.set(levelOf(object().name));
    co_await wait(0.5f);
    engine().scenes().load("SceneLevel");
}

}  // namespace pb
