#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pb {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() = default;

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& obj = *objects_.back();
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
        obj.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    if (building())
        pendingAwake_.push_back(&obj);
    else
        obj.created_ = obj.activeInHierarchy_;
    return obj;
}

void Scene::endBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Parents come before their children in creation order, so onCreate runs
    // top-down, and each object's components in the order they were added.
    std::vector<SceneObject*> batch;
    batch.swap(pendingAwake_);
    for (SceneObject* o : batch)
        if (o->activeInHierarchy_ && !o->destroyPending_) awaken(*o);
}

void Scene::awaken(SceneObject& object) {
    object.created_ = true;
    // Index loop: onCreate may add components to its own object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) break;
        Component& c = *object.components_[i];
        if (c.destroyPending_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        if (c.enabled_ && object.activeInHierarchy_ && !c.destroyPending_) enableComponent(c);
    }
}

void Scene::componentAttached(Component& c) {
    if (c.hooks_ & Component::kPhysicsStepHook) physicsList_.push_back(&c);
    if (c.hooks_ & Component::kFrameHook) frameList_.push_back(&c);
    pendingStart_.push_back(&c);
    if (building() && c.object_->created_) pendingAwake_.push_back(c.object_);
}

void Scene::enableComponent(Component& c) {
    if (c.enableNotified_) return;
    c.enableNotified_ = true;
    c.onEnable();
}

void Scene::disableComponent(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.onDisable();
}

void Scene::runPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::vector<Component*> waiting;
    for (Component* c : batch) {
        // A component whose object is already on its way out (a second copy of
        // a single-instance manager removing itself at creation) never starts.
        if (c->destroyPending_ || c->object_->destroyPending_) continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        } else {
            waiting.push_back(c);
        }
    }
    // Those still waiting go first so that start order stays creation order.
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(waiting);
}

void Scene::dispatchPhysicsStep() {
    size_t n = physicsList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = physicsList_[i];
        // enableNotified_ already means enabled, created and on an active object;
        // testing it keeps the loop off the object's cache lines.
        if (c->started_ && c->enableNotified_ && !c->destroyPending_) c->onPhysicsStep();
    }
}

void Scene::dispatchFrame() {
    size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c->started_ && c->enableNotified_ && !c->destroyPending_) c->onFrame();
    }
}

void Scene::destroy(SceneObject* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (delay <= 0) {
        // Gone for lookups at once; freed at the end of the frame.
        object->destroyPending_ = true;
        pendingDestroy_.push_back({object, {}, engine_.clock().time()});
    } else {
        pendingDestroy_.push_back({object, {}, engine_.clock().time() + delay});
    }
}

void Scene::destroy(Component* component, float delay) {
    if (!component || component->destroyPending_) return;
    if (delay <= 0) component->destroyPending_ = true;
    pendingDestroy_.push_back({{}, component, engine_.clock().time() + std::max(delay, 0.f)});
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy_ && !o->destroyPending_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy_ && !o->destroyPending_) out.push_back(o.get());
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name == name && o->activeInHierarchy_ && !o->destroyPending_) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

void Scene::destroyDue(bool unloading) {
    if (pendingDestroy_.empty()) return;
    double now = engine_.clock().time();
    // On a scene load everything outside the persistent set goes now; delayed
    // removals of persistent objects keep their time.
    auto isDue = [&](const PendingDestroy& p) {
        if (p.due <= now + 1e-9) return true;
        if (!unloading) return false;
        if (SceneObject* o = p.object.get()) return !o->persistent();
        if (Component* c = p.component.get()) return !c->object_->persistent();
        return true;
    };
    // The hooks run here may destroy more, make objects under the ones going
    // or add components to them. The pass repeats until it finds nothing new,
    // so that everything freed below has had its hooks and left every list.
    std::vector<SceneObject*> going;
    bool any = false;
    for (;;) {
        bool more = false;
        std::vector<PendingDestroy> due, later;
        for (auto& p : pendingDestroy_)
            (isDue(p) ? due : later).push_back(p);
        pendingDestroy_.swap(later);
        for (auto& p : due) {
            if (SceneObject* o = p.object.get()) {
                destroyNow(*o, going);
                more = true;
            } else if (Component* c = p.component.get()) {
                destroyComponentHooks(*c);
                more = true;
            }
        }
        // By index: the hooks may add to both lists.
        for (size_t i = 0; i < going.size(); ++i) {
            SceneObject& o = *going[i];
            for (size_t k = 0; k < o.components_.size(); ++k)
                if (!o.components_[k]->destroyPending_) {
                    destroyComponentHooks(*o.components_[k]);
                    more = true;
                }
            for (SceneObject* child : std::vector<SceneObject*>(o.children_))
                if (!child->destroying_) {
                    destroyNow(*child, going);
                    more = true;
                }
        }
        if (!more) break;
        any = true;
    }
    if (!any) return;
    // A hook may have moved an object that goes under one that stays.
    for (SceneObject* o : going)
        if (o->parent_ && !o->parent_->destroying_) {
            std::erase(o->parent_->children_, o);
            o->parent_ = nullptr;
        }
    // Routines started by the hooks themselves go with their owners.
    engine_.routines().stopAllOfDestroyed();
    compactLists();
    // Free doomed components of surviving objects, then doomed objects.
    for (auto& o : objects_) {
        if (o->destroying_) continue;
        std::erase_if(o->components_, [](const auto& c) { return c->destroyPending_; });
    }
    std::vector<std::unique_ptr<SceneObject>> doomed;
    auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const auto& o) { return !o->destroying_; });
    std::move(it, objects_.end(), std::back_inserter(doomed));
    objects_.erase(it, objects_.end());
    // Children before parents, so no parent pointer is left dangling mid-way.
    for (auto r = doomed.rbegin(); r != doomed.rend(); ++r)
        r->reset();
}

void Scene::destroyNow(SceneObject& object, std::vector<SceneObject*>& going) {
    // Hooks first, children before their parent; memory is freed by the caller.
    if (object.destroying_) return;
    object.destroying_ = true;
    going.push_back(&object);
    for (SceneObject* c : std::vector<SceneObject*>(object.children_))
        destroyNow(*c, going);
    object.destroyPending_ = true;
    // By index: a hook may add components to its own object.
    for (size_t i = 0; i < object.components_.size(); ++i)
        destroyComponentHooks(*object.components_[i]);
    if (object.parent_ && !object.parent_->destroyPending_) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    }
}

void Scene::destroyComponentHooks(Component& c) {
    c.destroyPending_ = true;
    disableComponent(c);
    engine_.routines().stopAllOf(c);
    if (c.created_) {
        c.created_ = false;  // never twice, even if its object goes in the same frame
        c.onDestroy();
    }
}

void Scene::compactLists() {
    auto gone = [](Component* c) { return c->destroyPending_; };
    std::erase_if(physicsList_, gone);
    std::erase_if(frameList_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingAwake_, [](SceneObject* o) { return o->destroyPending_; });
}

void Scene::destroyRoots(bool keepPersistent) {
    // What the hooks of the objects that go make in turn goes too; a few
    // rounds, in case hooks keep making objects as they go.
    const int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        bool left = false;
        for (SceneObject* r : roots())
            if (!keepPersistent || !r->persistent_) {
                destroy(r);
                left = true;
            }
        if (!left && round > 0) return;
        destroyDue(true);
    }
    for (SceneObject* r : roots())
        if (!keepPersistent || !r->persistent_) {
            Log::error("Objects went on making new ones as they were destroyed; '" + r->name +
                       "' is left over");
            return;
        }
}

void Scene::unloadNonPersistent() {
    destroyRoots(true);
}

}  // namespace pb
