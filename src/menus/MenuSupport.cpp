/*
 * Turns stored menu values into usable ones, and starts clips and triggers on objects that may be
 * absent. Lookups go through the current engine's scene. A missing engine, object or component
 * ends the call quietly, so the result of tagged() can go straight into playClip() or
 * fireTrigger() without a check.
 */
#include "menus/MenuSupport.h"

#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"

namespace pb::menu {
namespace {

// One line per bad value per run: the menus read these keys often.
void reportOnce(const std::string& line) {
    // The set lasts for the whole run and is keyed by the full line, so a different bad value
    // under the same key is still logged.
    static std::set<std::string> said;
    if (said.insert(line).second) Log::error(line);
}

int bounded(const IntKey& key, int lo, int hi) {
    int v = key.get();
    if (v >= lo && v <= hi) return v;
    int kept = v < lo ? lo : hi;
    // A key that was never stored is no error, so its default is bounded without a log. The stored
    // value itself is left as it is: a currentLevel of 57 reads as 40 on each call but stays 57.
    if (key.exists())
        reportOnce("Menu: the stored " + std::string(key.name()) + " is not a level in " +
                   std::to_string(lo) + ".." + std::to_string(hi) + "; reading it as " +
                   std::to_string(kept));
    return kept;
}

}  // namespace

std::string mode() {
    std::string m = keys::currentMode.get();
    if (m == GameMode::Deathmatch || m == GameMode::Campaign) return m;
    if (!m.empty())
        reportOnce("Menu: the stored currentMode '" + m + "' is unknown; playing the campaign");
    return std::string(GameMode::Campaign);
}

bool isDeathmatch() {
    return mode() == GameMode::Deathmatch;
}

int currentLevel() {
    return bounded(keys::currentLevel, 1, keys::kLevels);
}

int unlockedLevels() {
    return bounded(keys::unlockedLevels, 1, keys::kLevels + 1);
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
    // An animator on the tent settles the matter: its clips are not tried afterwards.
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
