/*
 * Keeps the scene's object tree: parent and child links, the active state that follows from them,
 * and the components each object owns. Parent and child links are plain pointers stored on both
 * sides, and setParent updates both together. setActive and setParent end in refreshActive, which
 * works out the effective flag, has the scene awaken or disable components, and passes the result
 * down. Several steps can run hooks that change the object again, so state is stored before the
 * scene is called.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace pb {

// The transform only stores the reference here, so it can be given an object whose later fields,
// such as the child list, are not yet constructed.
SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // The new layer is already stored, so a listener reading the object sees it.
    scene_.engine().notifyLayerChanged(*this);
}

// Descends even when this object already has the layer, since setLayer's early return ends only
// that call and children may differ.
void SceneObject::setLayerRecursive(int layer) {
    setLayer(layer);
    for (SceneObject* c : children_)
        c->setLayerRecursive(layer);
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // The effective flag is the own flag and the parent's together. Switching on a child of an
    // inactive parent sets activeSelf_ but leaves activeInHierarchy_ false, so nothing is awakened
    // until the parent turns active.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Children depend on this object only through this flag, so an unchanged value ends the
    // descent. The child loop below walks a copy, because hooks may alter the list.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Objects made inside a build are created when the build ends.
        if (created_ || !scene_.building()) scene_.awaken(*this);
    } else {
        // By index: a hook may add components to its own object.
        for (size_t i = 0; i < components_.size(); ++i) {
            // The reference is to the component itself, not to its slot, so it stays valid if the
            // vector grows during the calls below.
            Component& c = *components_[i];
            scene_.disableComponent(c);
            scene_.engine().routines().stopAllOf(c);
        }
    }
    // A hook above may have changed the flag again; children follow what is now.
    for (SceneObject* c : std::vector<SceneObject*>(children_))
        c->refreshActive(activeInHierarchy_);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A loop of parents would make the upward walks in root() and isChildOf() endless. isChildOf()
    // does not count the object itself, hence the separate test.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("Cannot parent '" + name + "' under its own descendant '" + parent->name + "'");
        return;
    }
    // World values are derived through the parents, so they must be read before the links change.
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotation2D();
    Vec2 oldParentScale = parent_ ? parent_->transform_.scale2D() : Vec2{1, 1};

    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The cached world matrix was built from the old parent; without this the lines below would
    // read stale values.
    transform_.markDirty();

    if (keepWorld) {
        Vec2 newParentScale = parent_ ? parent_->transform_.scale2D() : Vec2{1, 1};
        Vec3 s = transform_.localScale();
        // Keeps the product of parent and local scale. Moving from a parent of scale 2 to one of
        // scale 4 turns a local 1 into 0.5, which is 2 in the world both times. A new parent
        // flattened to about zero cannot be divided by, so the local scale then stays.
        if (newParentScale.x > 1e-9f) s.x *= oldParentScale.x / newParentScale.x;
        if (newParentScale.y > 1e-9f) s.y *= oldParentScale.y / newParentScale.y;
        transform_.setLocalScale(s);
        transform_.setPosition(worldPos);
        // Adds only the missing turn. An object at 90 degrees put under a parent turned by 30 now
        // reads 120, so it is turned by -30.
        transform_.rotateWorld2D(worldRot - transform_.rotation2D());
    }
    // Comes last so that hooks run by a change of active state see the finished links and pose.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Walks one name per round: "a/b" finds child a, then b under it. The first match on a level is
// final, so a second child also named a is not tried. An empty path returns this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name == part && !c->destroyPending_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::findDescendant(std::string_view n) const {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats a direct second child.
    for (SceneObject* c : children_) {
        if (c->name == n && !c->destroyPending_) return c;
        if (SceneObject* d = c->findDescendant(n)) return d;
    }
    return nullptr;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

SceneObject& SceneObject::root() {
    SceneObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return *r;
}

void SceneObject::attach(std::unique_ptr<Component> c, uint8_t hooks) {
    Component& ref = *c;
    // Owner and hook mask must be set before the scene is told of the component.
    ref.object_ = this;
    ref.hooks_ = hooks;
    components_.push_back(std::move(c));
    scene_.componentAttached(ref);
    // Inside a build, or while the object is inactive or not yet created, the component is only
    // stored and registered here.
    if (created_ && activeInHierarchy_ && !scene_.building()) scene_.awaken(*this);
}

void SceneObject::dontDestroyOnLoad() {
    // The mark sits on the root, where persistent() also looks, so a call on any object of a tree
    // covers the whole tree.
    root().persistent_ = true;
}

}  // namespace pb
