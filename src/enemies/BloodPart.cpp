/*
 * Makes one joint of a dying enemy bleed and lose its limb. Release runs the two steps in that
 * order, each guarded by its own flag, and each step clears its flag when done. The flags are
 * tested only in Release, so a direct call to BloodCome or DetachBone acts whatever they say.
 */
#include "enemies/BloodPart.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Hinge.h"
#include "platform/render/Drawable.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void BloodPart::Release() {
    if (EnableBlood) BloodCome();
    if (EnableDetachingBone) DetachBone();
}

void BloodPart::BloodCome() {
    if (Random::range(0, 3) == 0 && !Bloodpart.empty()) {
        Vec3 joint = transform().position();
        SceneObject* parent = object().parent();
        SceneObject* blood = engine().templates().spawn(
            Bloodpart, {joint.x + Plus.x, joint.y + Plus.y, 0}, {}, parent);
        // The blood draws just over the part it pours from, wherever the
        // spawner put this enemy in the drawing order.
        auto* under = parent ? parent->get<SpriteRenderer>() : nullptr;
        // Orders are added, not replaced: a drop of order 1 on a part of order 12 lands at 13, and
        // the effect's own layering is kept.
        if (blood && under)
            for (Drawable* d : blood->getAllInChildren<Drawable>(true))
                d->setOrderInLayer(d->orderInLayer() + under->orderInLayer());
    }
    // Cleared even when the roll failed, so Release gives a joint a single chance to bleed.
    EnableBlood = false;
}

void BloodPart::DetachBone() {
    Hinge* bone = BoneToDetach.get();
    switch (detachingRules) {
        case DetachingRules::necessaryDetaching:
            // A certain detachment lets the limb simply drop, with no push.
            if (bone) bone->setEnabled(false);
            break;
        case DetachingRules::Default:
            if (Random::range(0, 3) == 0 && bone) {
                // The limb may have no body to push; the hinge lets go all the same.
                if (auto* body = bone->object().get<Body>()) body->addForce(kTearForce);
                bone->setEnabled(false);
            }
            break;
        case DetachingRules::forbidDetaching:
            break;
    }
    EnableDetachingBone = false;
}

}  // namespace pb
