#pragma once

#include <map>
#include <memory>
#include <vector>

#include "content/templates/SchoolTuning.h"
#include "platform/render/AnimationClip.h"

namespace pb {

class ContentKit;
class Scene;
class SceneObject;

// What the school builders of one engine share: the tuning, and the clips of
// the window scenes and of the children, made once from it.
struct SchoolKit {
    std::shared_ptr<ContentKit> content;
    SchoolTuning tuning;
    ClipRef light1, light2, sos;
    std::vector<ClipRef> runs;          // the children's ways out of the doors
    std::map<char, ClipRef> runCycles;  // each child's running steps, by figure

    explicit SchoolKit(std::shared_ptr<ContentKit> kit);
};

// The kit's clips of the running children (SchoolKids.cpp).
void makeKidClips(SchoolKit& kit);
// One child running out of a school: a figure that its ClipPlayer walks along
// one of the ways out (the ChildrenSpawner picks it).
SceneObject& buildSchoolKid(Scene& scene, const SchoolKit& kit);

}  // namespace pb
