#include "menus/MenuSupport.h"

#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/store/PreferenceStore.h"

namespace pb::menu {
namespace {

// One line per bad value per run: the menus read these keys often.
void reportOnce(const std::string& line) {
    static std::set<std::string> said;
    if (said.insert(line).second) Log::error(line);
}

int bounded(std::string_view key, int lo, int hi) {
    int v = Prefs::getInt(key);
    if (v >= lo && v <= hi) return v;
    int kept = v < lo ? lo : hi;
    if (Prefs::hasKey(key))
        reportOnce("Menu: the stored " + std::string(key) + " is not a level in " +
                   std::to_string(lo) + ".." + std::to_string(hi) + "; reading it as " +
                   std::to_string(kept));
    return kept;
}

}  // namespace

std::string mode() {
    std::string m = Prefs::getString("currentMode");
    if (m == "Deathmatch" || m == "Campaign") return m;
    if (!m.empty())
        reportOnce("Menu: the stored currentMode '" + m + "' is unknown; playing the campaign");
    return "Campaign";
}

bool isDeathmatch() {
    return mode() == "Deathmatch";
}

int currentLevel() {
    return bounded("currentLevel", 1, 40);
}

int unlockedLevels() {
    return bounded("unlockedLevels", 1, 41);
}

SceneObject* tagged(std::string_view tag) {
    if (!Engine::exists()) return nullptr;
    return Engine::current().scene().findWithTag(tag);
}

void playClip(SceneObject* o, std::string_view clip) {
    if (!o) return;
    auto* clips = o->get<ClipPlayer>();
    if (!clips) return;
    if (clip.empty())
        clips->play();
    else
        clips->play(clip);
}

void playClip(std::string_view tag, std::string_view clip) {
    playClip(tagged(tag), clip);
}

void fireTrigger(SceneObject* o, std::string_view trigger) {
    if (!o) return;
    if (auto* a = o->get<Animator>()) a->setTrigger(trigger);
}

void darken() {
    if (!Engine::exists()) return;
    SceneObject* tent = Engine::current().scene().findWithTag("tent");
    if (!tent) return;
    if (auto* a = tent->get<Animator>()) {
        a->setTrigger("DARK");
        return;
    }
    auto* clips = tent->get<ClipPlayer>();
    if (!clips) return;
    if (clips->hasClip("darkerTest"))
        clips->play("darkerTest");
    else
        clips->play();
}

}  // namespace pb::menu
