/*
 * Works out an element's rectangle from its anchors, pivot and size delta, and keeps that result
 * and the Transform in step in both directions. The setters store a value and go through
 * changed(), which lays the element out at once against its parent's last rectangle. layout() ends
 * in writeTransform(), which records what it wrote. anchoredPosition() and takeExternalChanges()
 * compare the Transform with that record, so a difference means other code moved it. A root takes
 * its rectangle from setRootRect() and skips all of this.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace pb {
namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

void RectTransform::onCreate() {
    adopt();
    changed();
}

void RectTransform::adopt() const {
    if (adopted_) return;
    adopted_ = true;
    // Take over whatever pose the builder gave the Transform before the
    // element had a rectangle: its position becomes the anchored position.
    const Transform& t = transform();
    anchoredPosition_ = t.localPosition().xy();
    scale_ = t.localScale().xy();
    rotation_ = t.localEuler().z;
    // The record starts equal to the Transform. If it stayed at zero, a builder position of x = 30
    // would look like a fresh move and be added again, giving 60.
    writtenPosition_ = t.localPosition();
    writtenScale_ = t.localScale();
    writtenRotation_ = rotation_;
}

void RectTransform::onEnable() {
    dirty_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    adopt();
    // Someone moved the Transform since we wrote it: that move is the new position.
    Vec3 p = transform().localPosition();
    // The move is added as a difference, because the local position also contains the anchor
    // point: with 60 written for an anchored 10, a slide to 75 makes it 25.
    if (!root_ && !(p == writtenPosition_)) {
        anchoredPosition_ += p.xy() - writtenPosition_.xy();
        writtenPosition_ = p;
    }
    return anchoredPosition_;
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    changed();
}

void RectTransform::setPivot(Vec2 v) {
    adopt();
    pivot_ = v;
    changed();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    anchoredPosition();  // adopt a pending move first, so it is not counted twice
    anchoredPosition_ = v;
    changed();
}

void RectTransform::setSizeDelta(Vec2 v) {
    adopt();
    sizeDelta_ = v;
    changed();
}

// Solved backwards from layout(): with anchors 0 to 1 in a parent 400 wide, asking for 300 stores
// a delta of -100. The delta is what lasts, so a parent grown to 500 makes the element 400.
void RectTransform::setSize(Vec2 size) {
    Vec2 span = mul(anchorMax_ - anchorMin_, parentRectOf(object()).size());
    setSizeDelta(size - span);
}

void RectTransform::setLocalScale(Vec2 s) {
    // Adoption has to happen before the new scale is stored; left to layout(), it would overwrite
    // it with the Transform's old one.
    anchoredPosition();
    scale_ = s;
    changed();
}

void RectTransform::setRotation(float degrees) {
    anchoredPosition();
    rotation_ = degrees;
    changed();
}

void RectTransform::stretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    // Takes in a pending move so that the next line discards it; otherwise layout() would add it
    // to the zero position.
    anchoredPosition();
    anchoredPosition_ = {};
    changed();
}

void RectTransform::changed() {
    // The flag stays set after the layout below, since only this element is laid out here and its
    // children still wait for the layout pass.
    dirty_ = true;
    // Lay out at once against the parent as it stands, so that code reading
    // the size or the Transform right after a change sees it.
    if (!root_) layout(parentRectOf(object()));
}

RectTransform::Rect RectTransform::parentRectOf(const SceneObject& object) {
    if (SceneObject* p = object.parent())
        if (auto* r = p->get<RectTransform>()) return r->rect_;
    return {};
}

void RectTransform::setRootRect(Vec2 size) {
    root_ = true;
    pivot_ = {0.5f, 0.5f};
    Rect r{size * -0.5f, size * 0.5f};
    if (!(r.min == rect_.min && r.max == rect_.max)) rectChanged_ = true;
    rect_ = r;
    sizeDelta_ = size;
    dirty_ = false;
}

void RectTransform::setCanvas(Canvas* canvas) {
    if (canvas_.get() != canvas) canvas_ = canvas;
}

bool RectTransform::takeExternalChanges() {
    if (root_) return false;
    adopt();
    const Transform& t = transform();
    // writeTransform() stores the version after its own writes, so an equal version means there is
    // nothing to compare.
    if (t.version() == seenVersion_) return false;
    seenVersion_ = t.version();
    bool moved = false;
    Vec3 p = t.localPosition();
    if (!(p == writtenPosition_)) {
        anchoredPosition();
        moved = true;
    }
    if (!(t.localScale() == writtenScale_)) {
        scale_ = t.localScale().xy();
        writtenScale_ = t.localScale();
        moved = true;
    }
    if (t.localEuler().z != writtenRotation_) {
        rotation_ = t.localEuler().z;
        writtenRotation_ = rotation_;
        moved = true;
    }
    if (moved) dirty_ = true;
    return moved;
}

// Along x, a parent from -200 to 200 with anchors 0.25 and 0.75, pivot 0.5, size delta 20 and
// position 10 gives anchor points -100 and 100, a size of 220, the pivot at 10 and a rectangle
// from -110 to 110.
bool RectTransform::layout(const Rect& parentRect) {
    anchoredPosition();
    Vec2 psize = parentRect.size();
    Vec2 aMin = parentRect.min + mul(anchorMin_, psize);
    Vec2 aMax = parentRect.min + mul(anchorMax_, psize);
    Vec2 size = aMax - aMin + sizeDelta_;
    Vec2 ref = aMin + mul(aMax - aMin, pivot_);
    pivotInParent_ = ref + anchoredPosition_;
    Rect r{mul(pivot_, size) * -1.f, mul(Vec2{1, 1} - pivot_, size)};
    bool changedRect = !(r.min == rect_.min && r.max == rect_.max);
    rect_ = r;
    // Only ever set here, so a second layout that finds no difference does not hide an earlier
    // change from takeRectChanged().
    if (changedRect) rectChanged_ = true;
    writeTransform();
    return changedRect;
}

void RectTransform::writeTransform() {
    Transform& t = transform();
    // Only real changes are written: every write moves the whole subtree.
    Vec3 lp = t.localPosition();
    // Depth, and below it the z scale and the x and y angles, are not part of the layout and keep
    // the Transform's values.
    Vec3 p{pivotInParent_.x, pivotInParent_.y, lp.z};
    if (!(p == lp)) t.setLocalPosition(p);
    Vec3 ls = t.localScale();
    Vec3 s{scale_.x, scale_.y, ls.z};
    if (!(s == ls)) t.setLocalScale(s);
    Vec3 e = t.localEuler();
    if (e.z != rotation_) t.setLocalEuler({e.x, e.y, rotation_});
    writtenPosition_ = t.localPosition();
    writtenScale_ = t.localScale();
    writtenRotation_ = rotation_;
    seenVersion_ = t.version();
}

Canvas* RectTransform::canvas() const {
    if (Canvas* c = canvas_.get()) return c;
    return object().getInParent<Canvas>();
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    Vec2 w = transform().toWorld2D(local);
    Canvas* c = canvas();
    // World y points up and screen y down: on a screen 1080 high, world y 200 becomes 880. Without
    // a canvas y is just negated, and screenToLocal() still undoes it.
    float h = c ? c->screenSize().y : 0.f;
    return {w.x, h - w.y};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    Canvas* c = canvas();
    float h = c ? c->screenSize().y : 0.f;
    return transform().toLocal2D({screen.x, h - screen.y});
}

void RectTransform::screenCorners(Vec2 (&out)[4]) const {
    out[0] = localToScreen({rect_.min.x, rect_.max.y});
    out[1] = localToScreen({rect_.max.x, rect_.max.y});
    out[2] = localToScreen({rect_.max.x, rect_.min.y});
    out[3] = localToScreen({rect_.min.x, rect_.min.y});
}

float RectTransform::screenScale() const {
    return transform().scale2D().x;
}

}  // namespace pb
