/*
 * Makes a school look more and more damaged as its health falls. onStart sets up the undamaged
 * look and fills the pool of wall blocks, so it has to run before the first ChangeAppearence. That
 * method compares the health with a falling row of thresholds and calls act once for each one
 * reached. The steps of act draw at random from the blocks, windows, scenes and fires and remove
 * what they draw, so a part is not used twice and a step with an empty pool does nothing.
 */
#include "levels/DefectManager.h"

#include <string>

#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Drawable.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "services/AudioManager.h"

namespace pb {
namespace {

// Walks the whole tree depth first and goes on below a match too. The full name must be equal, so
// a search for "Window" does not pick up "WindowBroken".
void collectNamed(SceneObject& o, std::string_view name, std::vector<SceneObject*>& out) {
    for (SceneObject* c : o.children()) {
        if (c->name == name) out.push_back(c);
        collectNamed(*c, name, out);
    }
}

// Every object of that name anywhere under `o`, hidden ones included.
std::vector<SceneObject*> descendantsNamed(SceneObject& o, std::string_view name) {
    std::vector<SceneObject*> out;
    collectNamed(o, name, out);
    return out;
}

// Shows or hides a part by its sprites, not by its object: what is hidden at
// the start stays in place, ready for the damage to show it.
void setShown(SceneObject* o, bool shown) {
    if (!o) return;
    // The true argument takes in inactive objects, so parts that are switched off get the right
    // state as well.
    for (SpriteRenderer* sr : o->getAllInChildren<SpriteRenderer>(true))
        sr->setEnabled(shown);
}

void setPartsShown(SceneObject& group, std::string_view name, bool shown) {
    for (SceneObject* part : descendantsNamed(group, name))
        setShown(part, shown);
}

float draw(DefectManager::Range r) {
    return Random::range(r.min, r.max);
}

}  // namespace

// Picks one entry with equal chances and erases it from the list. The result is null for an empty
// list and also for an entry without an object, which is still used up, so callers have to check
// it.
template <class List>
SceneObject* DefectManager::takeRandom(List& list) {
    if (list.empty()) return nullptr;
    size_t i = static_cast<size_t>(Random::range(0, static_cast<int>(list.size())));
    SceneObject* picked = list[i].get();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return picked;
}

void DefectManager::onStart() {
    for (Drawable* d : object().getAllInChildren<Drawable>(true))
        d->setSortingLayer("School");

    Blocks.clear();
    if (SceneObject* container = Container.get()) {
        std::vector<SceneObject*> all;
        // Children are pushed in reverse so that they are popped in scene order: for A with child
        // A1, followed by B, the list becomes A, A1, B. The container itself is not part of it.
        std::vector<SceneObject*> stack(container->children().rbegin(),
                                        container->children().rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            all.push_back(o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
        for (SceneObject* block : all) {
            // Blocks stay hidden until threeBlocks draws them; nested objects count as blocks of
            // their own.
            setShown(block, false);
            Blocks.emplace_back(block);
        }
    }

    for (const ObjectRef& scene : Enviroment) {
        if (!scene) continue;
        // Drawn once for each scene, so all its lights play the same clip.
        const char* clip = Random::range(0, 2) == 0 ? "light1" : "light2";
        for (SceneObject* light : descendantsNamed(*scene, "Light"))
            if (auto* clips = light->get<ClipPlayer>()) clips->play(clip);
    }

    for (const ObjectRef& window : Windows) {
        if (!window) continue;
        setPartsShown(*window, "Window", true);
        setPartsShown(*window, "WindowBroken", false);
    }

    if (isCenter)
        for (const ObjectRef* part : {&DestroyedClock, &DestroyedTab, &WindowSmash1, &WindowSmash2})
            setShown(part->get(), false);

    // takeRandom shrinks Fire as the fires are lit, so the full list is kept here for
    // StopAllFires.
    FireInitial = Fire;
}

// ---- the thresholds -----------------------------------------------------------

void DefectManager::ChangeAppearence(float HP) {
    for (int i = 0; i < kThresholds; ++i) {
        auto k = static_cast<size_t>(i);
        // One large hit can cross several thresholds. By the labels in act, a first call with 65
        // runs 90, 80 and 70 in that order and leaves 60 for later. Because done is never cleared
        // here, repaired health neither undoes damage nor lets a threshold play again.
        if (done[k] || HP > kFirstThreshold - kThresholdStep * static_cast<float>(i)) continue;
        done[k] = true;
        act(i);
    }
    // Cracks have their own health values and no done flag; an active crack is left alone, and
    // rising health does not hide it.
    for (auto& [at, crack] : Cracks)
        if (SceneObject* c = crack.get(); c && HP <= at && !c->activeSelf()) c->setActive(true);
}

// The case number is the threshold's index, counted from the highest down, so the cases have to
// keep step with kThresholds and the spacing used in ChangeAppearence.
void DefectManager::act(int threshold) {
    switch (threshold) {
        case 0:  // 90
            impact();
            threeBlocks();
            sos();
            break;
        case 1:  // 80
            // Played on top of the random sound from impact, which draws only from 1 to 3.
            AudioManager::play("SchoolImpact4");
            impact();
            threeBlocks();
            sos();
            break;
        case 2:  // 70
            impact();
            clock();
            brokenWindow();
            threeBlocks();
            sos();
            break;
        case 3:  // 60
            AudioManager::play("SchoolImpact4");
            impact();
            fire();
            threeBlocks();
            sos();
            break;
        case 4:  // 50
            impact();
            threeBlocks();
            brokenWindow();
            break;
        case 5:  // 40
            impact();
            sign();
            threeBlocks();
            break;
        case 6:  // 30
            // Here the fixed sound stands alone, without impact.
            AudioManager::play("SchoolImpact4");
            windowSmash();
            brokenWindow();
            threeBlocks();
            break;
        case 7:  // 20
            impact();
            threeBlocks();
            fire();
            sos();
            break;
        case 8:  // 10: the last fire is the centre school's alone
            if (isCenter) fire();
            brokenWindow();
            threeBlocks();
            impact();
            break;
        default:
            break;
    }
}

void DefectManager::impact() {
    AudioManager::play("SchoolImpact" + std::to_string(Random::range(1, 4)));
}

void DefectManager::threeBlocks() {
    // When fewer blocks are left than a step wants, the missing ones are skipped.
    for (int i = 0; i < kBlocksPerStep; ++i)
        if (SceneObject* block = takeRandom(Blocks)) showBlock(*block);
}

void DefectManager::showBlock(SceneObject& block) {
    setShown(&block, true);
    auto* body = block.get<Body>();
    // A block without a body simply appears where it is.
    if (!body) return;
    // It breaks off the wall and tumbles down, away from the middle.
    float side = block.transform().position().x < transform().position().x ? -1.f : 1.f;
    body->setSimulated(true);
    body->wakeUp();
    // The side is -1 for a block left of this object's position and 1 otherwise, so a block
    // exactly in the middle is pushed right. The spin direction is drawn separately.
    body->setVelocity({side * draw(blockPushX), draw(blockPushY)});
    body->setAngularVelocity((Random::range(0, 2) == 0 ? -1.f : 1.f) * draw(blockSpin));
}

void DefectManager::sos() {
    SceneObject* scene = takeRandom(Enviroment);
    if (!scene) return;
    // One time in kSosDraw the scene goes dark instead of showing its figures. Either way it has
    // left the pool and will not be drawn again.
    if (Random::range(0, kSosDraw) == 0) {
        for (SceneObject* light : descendantsNamed(*scene, "Light"))
            light->setActive(false);
        return;
    }
    for (SceneObject* figure : descendantsNamed(*scene, "SOS")) {
        // Both the object and its sprites are switched on, so a figure hidden in either way
        // appears before its clip starts.
        figure->setActive(true);
        setShown(figure, true);
        if (auto* clips = figure->get<ClipPlayer>()) clips->play();
    }
}

void DefectManager::brokenWindow() {
    SceneObject* window = takeRandom(Windows);
    if (!window) return;
    // Swaps the two looks that onStart set up, for the whole window group at once.
    setPartsShown(*window, "Window", false);
    setPartsShown(*window, "WindowBroken", true);
}

void DefectManager::fire() {
    // Fires are shown by activating the object, not through sprites. onStart does not hide them,
    // so they have to be inactive in the scene to begin with.
    if (SceneObject* f = takeRandom(Fire)) f->setActive(true);
}

void DefectManager::clock() {
    // The clock, like the sign and the smashed windows below, belongs to the centre school; for
    // the others the step does nothing.
    if (!isCenter) return;
    setShown(Clock.get(), false);
    setShown(DestroyedClock.get(), true);
}

void DefectManager::sign() {
    if (!isCenter) return;
    setShown(Tab.get(), false);
    setShown(DestroyedTab.get(), true);
}

void DefectManager::windowSmash() {
    if (!isCenter) return;
    // act calls this at a single threshold, so only one of the two smashes is shown in a battle.
    setShown((Random::range(0, 2) == 0 ? WindowSmash1 : WindowSmash2).get(), true);
}

void DefectManager::StopAllFires() {
    // Goes through the full list, since the lit fires are exactly those missing from Fire. It
    // stops the particles and leaves the objects active.
    for (const ObjectRef& f : FireInitial)
        if (f)
            for (Particles* p : f->getAllInChildren<Particles>(true))
                p->stop();
}

}  // namespace pb
