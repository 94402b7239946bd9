/*
 * Passes a component's requests on to its object's scene and engine, so the accessors and routine
 * calls need the component to be attached to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace pb {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before creation or on an inactive object only the flag changes, and the scene is not told.
    // Otherwise the scene does the enabling or disabling, with the new flag already in place.
    if (!created_ || !object_ || !object_->activeInHierarchy()) return;
    if (on)
        object_->scene().enableComponent(*this);
    else
        object_->scene().disableComponent(*this);
}

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->scene().engine();
}

RoutineId Component::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy()) {
        // Mirrors what players would see: nothing runs on a hidden object.
        Log::error("Routine not started: object '" + object_->name + "' is inactive");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}

void Component::stopAllRoutines() {
    engine().routines().stopAllOf(*this);
}

}  // namespace pb
