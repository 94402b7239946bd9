#include "menus/miniLevel.h"

#include <charconv>
#include <functional>

#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace pb {
namespace {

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
    int v = Prefs::getInt("S" + name);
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
    int n = 0;
    std::from_chars(object().name.data(), object().name.data() + object().name.size(), n);
    Prefs::setInt("currentLevel", n);
    co_await wait(0.5f);
    engine().scenes().load("SceneLevel");
}

}  // namespace pb
