/*
 * Builds the deathmatch side of the battle scene in two steps that must run in order. The first
 * gives the holder its spawn points, wave controller and spawner, set up from DeathmatchData. The
 * second looks that controller up on the holder and hands it the progress bar, the wave banner and
 * the name of the label it works with.
 */
#include "content/scenes/DeathmatchHolder.h"

#include <memory>

#include "content/DeathmatchData.h"
#include "levels/DeathmatchLevelController.h"
#include "levels/DeathmatchSpawner.h"
#include "platform/engine/Scene.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

namespace pb {
namespace {

SceneObject& point(Scene& s, SceneObject& parent, const char* name, Vec2 at) {
    SceneObject& p = s.create(name, &parent);
    p.transform().setPosition({at.x, at.y, 0});
    return p;
}

Text& outlined(Text& t) {
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = Color::hex("#1f2a44ff");
    t.vAlign = Text::VAlign::Middle;
    t.hAlign = Text::HAlign::Center;
    t.wrap = false;
    return t;
}

}  // namespace

void buildDeathmatchHolder(Scene& s, SceneObject& holder, const DeathmatchData& data) {
    // The close points first: the spawner takes its first two children.
    point(s, holder, "LeftMiddlePoint", data.leftClose);
    point(s, holder, "RightMiddlePoint", data.rightClose);
    SceneObject& left = point(s, holder, "LeftPoint", data.left);
    SceneObject& right = point(s, holder, "RightPoint", data.right);

    auto& waves = holder.add<DeathmatchLevelController>();
    waves.rules = data.waves;
    waves.bloodOnDeathParticle = data.wipedOutEffect;
    auto& spawner = holder.add<DeathmatchSpawner>();
    spawner.rules = data.spawner;
    // The slot in the array is the kind's own number, so a kind added before All gets its name
    // here without a change to this loop.
    for (int kind = 0; kind < DeathmatchSpawner::Kinds::All; ++kind)
        spawner.enemies[static_cast<size_t>(kind)] = DeathmatchSpawner::Kinds::nameOf(kind);
    spawner.effectParticleOnAppear = data.appearEffect;
    spawner.leftPoint = &left;
    spawner.rightPoint = &right;
}

void buildDeathmatchHud(Scene& s, SceneObject& hud, SceneObject& holder) {
    auto* waves = holder.get<DeathmatchLevelController>();
    // On a holder without the controller nothing is built and the HUD stays as it was.
    if (!waves) return;
    // The battle's label of what is played, under the progress bar, counts
    // the waves (it is built later, with the pause tab).
    waves->currentWaveTextName = "LevelLabel";
    if (SceneObject* fill = hud.findChild("ProgressFill"))
        if (auto* bar = fill->get<UiImage>()) {
            // A filled image is drawn only in part, so the bar can grow sideways without its
            // rectangle being resized.
            bar->type = UiImage::Type::Filled;
            bar->fillMethod = UiImage::FillMethod::Horizontal;
            waves->lengthOfWave = bar;
        }

    // The banner of a new wave, over the street for two seconds.
    Text& banner =
        outlined(UiBuilder::text(s, hud, "WaveBanner", "", 96, {0.5f, 0.5f}, {0, 160}, {900, 140}));
    auto& clips = banner.object().add<ClipPlayer>();
    auto show = std::make_shared<AnimationClip>("WaveBanner", 2.f, false);
    // With Step there is nothing between the two keys: the banner is fully there until 2 s and
    // then gone at once.
    show->curve("", AnimationClip::Property::Active, {{0, 1}, {2.f, 0}},
                AnimationClip::Interpolation::Step);
    clips.addClip(show);
    clips.playAutomatically = false;
    // It starts hidden and does not play by itself, so no empty banner shows before the first
    // wave.
    banner.object().setActive(false);
    waves->textOfNumberOfWave = &banner.object();
}

}  // namespace pb
