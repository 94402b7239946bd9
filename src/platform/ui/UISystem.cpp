/*
 * Keeps lists of canvases and scroll views, lays out and draws the canvases, and routes each touch
 * to a UI element or a world collider. Layout runs down each canvas's tree from its root
 * rectangle, and both hit testing and drawing run it again first, so they work on current
 * rectangles. Drawing goes through the sorted canvases forwards and hit testing goes backwards, so
 * what is drawn last is hit first. A touch that lands on something leaves a Press record, keyed by
 * pointer id, which carries its state from pointerBegan through pointerHeld to pointerEnded.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerHooks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiPainter.h"

namespace pb {
namespace {

// The first T on the object that is active and enabled, or nullptr. T need not derive from
// Component, so the state is read through a cast to it; a T that is not a Component is passed
// over.
template <class T>
T* enabledOn(const SceneObject& o) {
    for (T* t : o.getAll<T>())
        if (auto* c = dynamic_cast<Component*>(t); c && c->isActiveAndEnabled()) return t;
    return nullptr;
}

template <class T>
void compact(std::vector<Ref<T>>& v) {
    std::erase_if(v, [](const Ref<T>& r) { return !r; });
}

// Lays out the elements under `o` whose own settings or parent's rectangle
// changed; the rest is only looked at.
void walk(SceneObject& o, const RectTransform::Rect& rect, bool parentChanged, Canvas* canvas,
          uint64_t& count) {
    for (SceneObject* child : o.children()) {
        RectTransform* rt = child->get<RectTransform>();
        if (!rt) {
            // An object without a rectangle passes none on: elements below it get an empty parent
            // rectangle, and are laid out only for changes of their own.
            walk(*child, {}, false, canvas, count);
            continue;
        }
        rt->setCanvas(canvas);
        // Taken into a variable first, so the call is made for each element even when the parent's
        // change already forces a layout.
        bool moved = rt->takeExternalChanges();
        if (parentChanged || rt->dirty() || moved) {
            rt->layout(rect);
            ++count;
        }
        // Only a rectangle that really changed forces the children; an element laid out to the
        // same result stops the spread here.
        bool changed = rt->takeRectChanged();
        walk(*child, rt->rect(), changed, canvas, count);
    }
}

}  // namespace

UISystem::UISystem() = default;

// Defined here, where FontLibrary is a complete type, because the header only declares it and the
// unique_ptr must be able to delete it.
UISystem::~UISystem() = default;

UISystem* UISystem::current() {
    return Engine::exists() ? Engine::current().system<UISystem>() : nullptr;
}

FontLibrary& UISystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    return *fonts_;
}

Vec2 UISystem::screenSize() const {
    if (InputSystem* in = InputSystem::current()) return in->screenSize();
    return screen_;
}

// ---- registration ---------------------------------------------------------------

void UISystem::addCanvas(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    // The number breaks ties between equal sort orders. A canvas removed and added again gets a
    // higher one, so it moves in front of its equals.
    c.setRegistration(++registrations_);
    canvases_.emplace_back(&c);
}

void UISystem::removeCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UISystem::addScrollView(ScrollView& s) {
    for (auto& r : scrollViews_)
        if (r.get() == &s) return;
    scrollViews_.emplace_back(&s);
}

void UISystem::removeScrollView(ScrollView& s) {
    std::erase_if(scrollViews_, [&](const Ref<ScrollView>& r) { return !r || r.get() == &s; });
}

// Enabled canvases from back to front: with sort orders 0, 5, 0 the result is first, third,
// second.
std::vector<Canvas*> UISystem::sortedCanvases() {
    // Dead references go first, since the loop below uses each one without checking it.
    compact(canvases_);
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
        return a->registration() < b->registration();
    });
    return out;
}

// ---- the frame --------------------------------------------------------------------

void UISystem::animate(Engine& engine, float) {
    compact(scrollViews_);
    // Unscaled time, so a slowed or paused game clock does not slow the scroll views; the delta
    // passed in is ignored.
    float dt = engine.clock().unscaledDeltaTime();
    // Iterates over a copy, because an update may add or remove scroll views and so change the
    // list.
    auto views = scrollViews_;
    for (auto& r : views)
        if (ScrollView* s = r.get(); s && s->isActiveAndEnabled()) s->update(dt);
    // After the scroll views, so that whatever they moved is laid out in the same frame.
    layoutNow();
}

void UISystem::layoutNow() {
    Vec2 screen = screenSize();
    for (Canvas* c : sortedCanvases()) {
        RectTransform& root = c->rectTransform();
        c->fitScreen(screen);
        // The root has no parent to pass a change down, so its own changed flag, read after
        // fitScreen, starts the walk.
        bool changed = root.takeRectChanged();
        walk(c->object(), root.rect(), changed, c, laidOut_);
    }
}

void UISystem::sceneLoaded(Engine& engine) {
    // Presses begun in the previous scene must not send hooks or clicks into the new one.
    presses_.clear();
    // Canvases and scroll views enabled before this system was added missed
    // telling it; the scene knows them all.
    for (SceneObject* root : engine.scene().roots()) {
        for (Canvas* c : root->getAllInChildren<Canvas>())
            if (c->isActiveAndEnabled()) addCanvas(*c);
        for (ScrollView* v : root->getAllInChildren<ScrollView>())
            if (v->isActiveAndEnabled()) addScrollView(*v);
    }
}

// ---- hit testing --------------------------------------------------------------------

SceneObject* UISystem::hitInTree(SceneObject& o, Vec2 screen) {
    if (!o.activeInHierarchy()) return nullptr;
    RectTransform* rt = o.get<RectTransform>();
    if (rt && enabledOn<RectMask>(o) && !rt->containsScreenPoint(screen)) return nullptr;
    const auto& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (SceneObject* hit = hitInTree(**it, screen)) return hit;
    if (!rt) return nullptr;
    for (Graphic* g : o.getAll<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget && rt->containsScreenPoint(screen))
            return &o;
    return nullptr;
}

SceneObject* UISystem::hitTest(Vec2 screen) {
    layoutNow();
    auto canvases = sortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (SceneObject* hit = hitInTree((*it)->object(), screen)) return hit;
    return nullptr;
}

SceneObject* UISystem::receiverAt(Vec2 screen) {
    SceneObject* hit = hitTest(screen);
    return hit ? receiverOf(hit) : nullptr;
}

// Climbs from the hit to the nearest enabled Selectable, so a touch on an icon inside a button
// presses the button. The canvas object is the last one looked at. With no Selectable found the
// hit itself is the receiver, so a non-null hit never gives nullptr.
SceneObject* UISystem::receiverOf(SceneObject* hit) const {
    for (SceneObject* o = hit; o; o = o->parent()) {
        if (enabledOn<Selectable>(*o)) return o;
        if (o->get<Canvas>()) break;
    }
    return hit;
}

Collider* UISystem::colliderAt(Vec2 screen) {
    if (!Engine::exists()) return nullptr;
    std::optional<Vec2> world;
    // When screenToWorld is set its answer is final: an empty result means no collider, without
    // falling back to the camera.
    if (screenToWorld)
        world = screenToWorld(screen);
    else if (Camera* cam = Camera::main())
        world = cam->screenToWorld(screen);
    PhysicsWorld* physics = PhysicsWorld::find(Engine::current());
    if (!world || !physics) return nullptr;
    // The collider nearest the camera (lowest z) is the one touched.
    Collider* best = nullptr;
    float bestZ = 0;
    for (Collider* c : physics->overlapPoint(*world)) {
        if (!c->isActiveAndEnabled()) continue;
        float z = c->transform().position().z;
        // Strictly less, so on equal z the collider listed first stays: for z 2, -1, -1 the second
        // one wins.
        if (!best || z < bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

SceneObject* UISystem::worldButtonAt(Vec2 screen) {
    Collider* c = colliderAt(screen);
    return c ? &c->object() : nullptr;
}

// ---- touches ----------------------------------------------------------------------------

UISystem::Press* UISystem::find(int pointer) {
    for (auto& p : presses_)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

bool UISystem::pointerBegan(const Pointer& p) {
    // Drops a press left over from an earlier touch with the same id, so find() has at most one
    // match.
    std::erase_if(presses_, [&](const Press& x) { return x.pointer == p.id; });
    Press press;
    press.pointer = p.id;
    if (SceneObject* hit = hitTest(p.position)) {
        SceneObject* receiver = receiverOf(hit);
        press.receiver = receiver;
        Selectable* sel = enabledOn<Selectable>(*receiver);
        // A control that takes drags itself leaves the scroll view unset, so moving a slider
        // inside a list never scrolls the list.
        if (sel && sel->takesDrags()) {
            press.dragger = dynamic_cast<Component*>(sel);
        } else {
            // Starts at the hit, not at the receiver, and takes the innermost enabled scroll view.
            for (SceneObject* o = hit; o; o = o->parent())
                if (ScrollView* s = enabledOn<ScrollView>(*o)) {
                    press.scroll = s;
                    break;
                }
        }
        float scale = 1;
        if (auto* rt = receiver->get<RectTransform>())
            if (Canvas* c = rt->canvas()) scale = c->scaleFactor();
        // The threshold is in canvas units while pointer positions are in screen pixels: 12 at a
        // scale of 1.5 makes 18 pixels.
        press.threshold = dragThreshold * scale;
        // Recorded before the hook runs, so code called from the hook already finds the press in
        // place.
        presses_.push_back(press);
        PointerHooks::down(*receiver, p);
        return true;
    }
    Collider* c = colliderAt(p.position);
    if (!c) return false;
    press.world = &c->object();
    press.collider = c;
    presses_.push_back(press);
    PointerHooks::down(c->object(), p);
    return true;
}

void UISystem::wheel(Vec2 screen, Vec2 amount) {
    SceneObject* hit = hitTest(screen);
    for (SceneObject* o = hit; o; o = o->parent())
        if (ScrollView* s = enabledOn<ScrollView>(*o)) {
            s->wheel(amount);
            return;
        }
}

// Moves matter only to UI presses. A press with a dragger sends them there and never scrolls;
// otherwise the scroll view takes over once the touch has gone far enough from where it began, and
// keeps it from then on, even if the finger comes back.
void UISystem::pointerHeld(const Pointer& p) {
    Press* press = find(p.id);
    if (!press || press->collider.get() || press->world.get() || p.phase != Pointer::Phase::Moved)
        return;
    if (Component* d = press->dragger.get()) {
        if (d->isActiveAndEnabled())
            if (auto* s = dynamic_cast<Selectable*>(d)) s->pointerDragged(p);
        return;
    }
    ScrollView* sv = press->scroll.get();
    if (!sv || !sv->isActiveAndEnabled()) return;
    if (!press->dragging) {
        if (distance(p.position, p.pressPosition) < press->threshold) return;
        press->dragging = true;
        press->clickable = false;
        // The scroll view takes the touch over: what was pressed under the
        // finger lets go now, without a click.
        SceneObject* r = press->receiver.get();
        if (r && r != &sv->object()) {
            // Set before the hook, so pointerEnded does not send a second up.
            press->upSent = true;
            Pointer lift = p;
            lift.phase = Pointer::Phase::Ended;
            lift.canceled = true;
            PointerHooks::up(*r, lift);
            // The hook may have changed the list of presses, which would leave the old pointer
            // dangling, so it is looked up again.
            press = find(p.id);
            if (!press) return;
        }
        sv->beginDrag(p);
    }
    sv->drag(p);
}

void UISystem::pointerEnded(const Pointer& p) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& x) { return x.pointer == p.id; });
    if (it == presses_.end()) return;
    // Copied and erased before any hook runs, so the hooks can change the list freely and the
    // touch is over from their point of view.
    Press press = *it;
    presses_.erase(it);

    if (Collider* pressed = press.collider.get()) {
        SceneObject* o = press.world.get();
        if (!o) return;
        PointerHooks::up(*o, p);
        // The release must be over the same collider, not merely the same object, and the object
        // must still be active after its up hook.
        if (!p.canceled && o->activeInHierarchy() && colliderAt(p.position) == pressed)
            PointerHooks::releasedAsButton(*o);
        return;
    }
    if (press.dragging)
        if (ScrollView* sv = press.scroll.get()) sv->endDrag(p);
    SceneObject* r = press.receiver.get();
    if (!r) return;
    if (!press.upSent) PointerHooks::up(*r, p);
    if (p.canceled || !press.clickable || press.dragger.get() || !r->activeInHierarchy()) return;
    // Tested afresh, after the up hook. The click needs the release to resolve to the pressed
    // receiver, so sliding from a button's icon to its edge still clicks, while ending on
    // something that covers it does not.
    SceneObject* hit = hitTest(p.position);
    if (!hit || receiverOf(hit) != r) return;
    // A disabled Button gets nothing: the plain release hook is for receivers that have no Button
    // at all.
    if (Button* b = enabledOn<Button>(*r))
        b->click();
    else if (!r->get<Button>())
        PointerHooks::releasedAsButton(*r);
}

// ---- drawing ----------------------------------------------------------------------------

void UISystem::forgetRenderer() {
    if (fonts_) fonts_->forgetRenderer();
    target_ = nullptr;
    atlas_ = nullptr;
}

void UISystem::setTarget(Renderer* renderer, const Atlas* atlas) {
    // The fonts let go of the old renderer only when it really changes, so setting the same target
    // again keeps what they hold.
    if (renderer != target_ && fonts_) fonts_->forgetRenderer();
    target_ = renderer;
    atlas_ = atlas;
}

void UISystem::draw(Engine& engine) {
    if (target_) {
        drawTo(*target_, atlas_);
        return;
    }
    // The world has just been drawn; the UI goes over it, in the frames that
    // are drawn at all (headless runs draw only captured ones).
    RenderSystem* rs = engine.system<RenderSystem>();
    if (rs && rs->drawingThisFrame() && rs->renderer()) drawTo(*rs->renderer(), &rs->atlas());
}

void UISystem::drawTree(SceneObject& o, UiPainter& painter) {
    if (!o.activeInHierarchy()) return;
    RectTransform* rt = o.get<RectTransform>();
    bool clip = rt && enabledOn<RectMask>(o);
    if (clip) {
        Vec2 c[4];
        rt->screenCorners(c);
        // The clip is the upright box around the four corners, so a rotated mask clips to its
        // bounds: corners (10,0), (20,10), (10,20), (0,10) give a 20 by 20 box at (0,0).
        float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
        float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
        float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        painter.renderer.pushClip({x0, y0, x1 - x0, y1 - y0});
    }
    if (rt)
        for (Graphic* g : o.getAll<Graphic>())
            if (g->isActiveAndEnabled()) g->draw(painter);
    for (SceneObject* child : o.children())
        drawTree(*child, painter);
    // Matches the push above; returning between the two would leave the clip on for whatever is
    // drawn next.
    if (clip) painter.renderer.popClip();
}

void UISystem::drawTo(Renderer& renderer, const Atlas* atlas) {
    layoutNow();
    FontLibrary& f = fonts();
    // Bound on each call, before any graphic draws, since the renderer can differ from one call to
    // the next.
    f.bind(renderer);
    UiPainter painter{renderer, atlas, f};
    for (Canvas* c : sortedCanvases())
        drawTree(c->object(), painter);
}

}  // namespace pb
