/*
 * Runs one level tile, whose level number is its object's name. On start it fills in the number
 * and stars, then covers them if the level is beyond the unlocked ones. A touch on an open tile
 * stores the level and loads the intro scene; on a locked one it points to the tile that can be
 * played. The child order matters, since number, stars and pictures are found by index.
 */
#include "menus/LevelToPlay.h"

#include <algorithm>
#include <charconv>

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "state/PlayerController.h"

namespace pb {

int LevelToPlay::level() const {
    int n = 0;
    const std::string& name = object().name;
    // A name without leading digits leaves n at 0; "12" gives 12.
    std::from_chars(name.data(), name.data() + name.size(), n);
    return n;
}

bool LevelToPlay::locked() const {
    return level() > menu::unlockedLevels();
}

void LevelToPlay::onStart() {
    int n = level();
    if (SceneObject* number = object().child(0))
        if (auto* t = number->get<Text>()) t->text = std::to_string(n);
    int best = keys::bestStarsOnLevel(n).get();
    // A stored value outside 1 to 3 lights nothing. With 2, stars one and two show their first
    // child and star three its second.
    int lit = best >= 1 && best <= 3 ? best : 0;
    if (SceneObject* stars = object().child(1))
        for (int k = 1; k <= 3; ++k)
            if (SceneObject* star = stars->child(static_cast<size_t>(k - 1))) {
                if (SceneObject* on = star->child(0)) on->setActive(k <= lit);
                if (SceneObject* off = star->child(1)) off->setActive(k > lit);
            }
    if (!locked()) return;
    if (auto* image = object().get<UiImage>()) image->setSprite(kBlockedSprite);
    // Hides the number and the stars set up above; the third child stays visible for the enemy
    // pictures.
    for (size_t i = 0; i < 2; ++i)
        if (SceneObject* c = object().child(i)) c->setActive(false);
    bool newEnemy =
        std::find(kNewEnemyLevels.begin(), kNewEnemyLevels.end(), n) != kNewEnemyLevels.end();
    if (!newEnemy) return;
    if (SceneObject* third = object().child(2))
        if (SceneObject* pictures = third->child(1))
            for (UiImage* image : pictures->getAllInChildren<UiImage>(true))
                image->color = Color{0.1f, 0.1f, 0.1f, 0.7f};
}

void LevelToPlay::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick) return;
    if (!locked()) {
        // Cleared before the routine starts, so another touch during its half-second wait is
        // turned away by the check above.
        Buttons::AbleToClick = false;
        startRoutine(Play());
        return;
    }
    // With 7 levels unlocked, touching tile "12" plays the clip on the tile named "7". Only tiles
    // under the same parent are searched, so nothing plays if that one sits elsewhere.
    std::string target = std::to_string(menu::unlockedLevels());
    SceneObject* parent = object().parent();
    if (!parent) return;
    for (SceneObject* tile : parent->children()) {
        if (tile->name != target) continue;
        auto* clips = tile->get<ClipPlayer>();
        if (!clips) continue;
        SceneObject* first = tile->child(0);
        Log::info("TARGET LEVEL: " + tile->name + "   " + (first ? first->name : std::string()));
        clips->play("PLAYrelease");
        return;
    }
}

Routine LevelToPlay::Play() {
    menu::playClip("tent");
    // The level is stored and the schools' health reset before the load, so both are in place when
    // the intro scene begins.
    keys::currentLevel.set(level());
    co_await wait(0.5f);
    PlayerController::SetFullHpSchool();
    engine().scenes().load("Intro");
}

}  // namespace pb
