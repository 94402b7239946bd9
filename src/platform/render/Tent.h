#pragma once

#include "platform/render/Color.h"

namespace pb {

class Scene;
class SceneObject;

// The full-screen fade every scene change goes through: an object named and
// tagged "tent" covering the whole screen, above the UI. Its Animator has the
// trigger "DARK" (fade to dark from any state) and, when the scene opens, a
// fade from dark to clear; its ClipPlayer has the clip "darkerTest" and a
// default clip "darker", both fades to dark.
struct TentSettings {
    float fadeSeconds = 0.5f;  // clear to dark
    float openSeconds = 0.4f;  // dark to clear as the scene opens
    bool openOnStart = true;
    Color color = Color::black();
};

SceneObject& buildTent(Scene& scene, const TentSettings& settings = {});

}  // namespace pb
