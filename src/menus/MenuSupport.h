#pragma once

#include <string>
#include <string_view>

namespace pb {

class SceneObject;

// What the menu components share: reading the menu's keys safely and playing
// the named clips and triggers of the page objects they find by tag.
namespace menu {

// The stored mode; anything but "Deathmatch" (an empty or unknown value) is
// the campaign. An unknown value is logged once.
std::string mode();
bool isDeathmatch();
// "currentLevel" kept to 1..40 and "unlockedLevels" to 1..41: a value of the
// wrong type or out of range is logged once and read as the nearest bound.
int currentLevel();
int unlockedLevels();

// The active object with the tag, or nullptr.
SceneObject* tagged(std::string_view tag);
// Plays a clip of the object's ClipPlayer (empty: its default clip).
void playClip(SceneObject* o, std::string_view clip = {});
void playClip(std::string_view tag, std::string_view clip = {});
// Fires a trigger of the object's Animator.
void fireTrigger(SceneObject* o, std::string_view trigger);

// The full-screen fade before a scene change: "DARK", else "darkerTest",
// else the default fade of the object tagged "tent" (nothing if there is none).
void darken();

}  // namespace menu
}  // namespace pb
