/*
 * Reads the energy tuning once and registers the sputnik and coin templates, which keep it alive
 * by shared pointer; the caller gets the same tuning to hand to the place and button functions.
 * Objects are linked by template name: a place names "Sputnik", and a sputnik names "EnergyCoin".
 * The fit functions add behaviour to interface objects that already exist. Fit the counter before
 * the buttons, because both kinds of button look up the ClipPlayer that fitEnergyCounter adds.
 */
#include "content/templates/EnergyTemplates.h"

#include <string>

#include "abilities/SelectAbility.h"
#include "abilities/SelectItem.h"
#include "abilities/Sputnik.h"
#include "abilities/placeSputnik.h"
#include "content/ContentKit.h"
#include "content/Tuning.h"
#include "levels/CoinDrop.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/GraphicAlpha.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

namespace pb {
namespace {

using P = AnimationClip::Property;
using I = AnimationClip::Interpolation;
using R = Tuning::Range;

// Indexed by ability slot and used in picture names: slot 1 on bus 2 gives
// "abilities/bus-2-protect". The slot is also cast to Abilities, so the order here has to agree
// with that enum.
constexpr const char* kSlotNames[] = {"defense", "protect", "attack"};
// Must match the number of bus templates, since an ability button gets one icon per bus.
constexpr int kBuses = 5;
// The sky's sputniks and coins are drawn in front of the schools and behind
// the bus and its bombs.
constexpr int kSputnikOrder = 30;

SceneObject& buildSputnik(Scene& s, const EnergyTuning& t) {
    SceneObject& root = s.create("Sputnik");
    root.tag = "sputnik";
    root.add<Sputnik>().Coin = "EnergyCoin";
    // The art bobs gently under the root, which stays on its place, so the
    // coins still drop from the place itself.
    SceneObject& art = s.create("Art", &root);
    art.transform().setLocalScale({t.sputnikScale, t.sputnikScale, 1});
    art.add<SpriteRenderer>("items/sputnik").setOrderInLayer(kSputnikOrder);
    auto bob = std::make_shared<AnimationClip>("Bob", t.bobSeconds, true);
    // The empty path means the object that holds the player, here the art. Both curves end on the
    // value they start with, so the loop runs without a jump.
    bob->curve("", P::PositionY, {{0, 0}, {t.bobSeconds / 2, t.bobHeight}, {t.bobSeconds, 0}},
               I::Smooth);
    bob->curve("", P::RotationZ, {{0, -4}, {t.bobSeconds / 2, 4}, {t.bobSeconds, -4}}, I::Smooth);
    art.add<ClipPlayer>().addClip(bob);
    int i = 0;
    for (const auto& [colour, at] : t.lights) {
        SceneObject& light = s.create("Light" + std::to_string(i), &art);
        // The light is a child of the art, so it bobs along, and its position is scaled too: at a
        // sputnikScale of 1.1, an offset of 1 lands 1.1 from the centre.
        light.transform().setLocalPosition({at, 0});
        light.transform().setLocalScale({1.6f, 1.6f, 1});
        light.add<SpriteRenderer>("items/sputnik-light", colour).setOrderInLayer(kSputnikOrder + 1);
        // Each light blinks on its own beat, a third of a blink after the last.
        float b = t.blinkSeconds, off = b * static_cast<float>(i) / 3;
        auto blink = std::make_shared<AnimationClip>("Blink", b, true);
        // Bright for the first 30 percent of the light's own beat, dim for the rest. With b at
        // 1.1, the second light is shifted by about 0.37: time 0 wraps to about 0.73 and is dim,
        // while time 0.44 gives about 0.07 and is bright.
        auto lit = [&](float phase) {
            float x = phase - off;
            // Late lights can be shifted by more than one beat, so a single addition may not be
            // enough. The loop needs b above zero to end, which is why blinkSeconds is read with a
            // lower bound of 0.01.
            while (x < 0)
                x += b;
            return x < b * 0.3f ? 1.f : 0.15f;
        };
        std::vector<AnimationClip::Key> keys;
        // Eleven keys sample the beat in tenths, and the stepped curve holds each until the next.
        // The second light, at b of 1.1, is therefore bright from 0.44 to 0.77.
        for (int k = 0; k <= 10; ++k) {
            float time = b * static_cast<float>(k) / 10;
            keys.push_back({time, lit(time)});
        }
        blink->curve("", P::Alpha, keys, I::Step);
        light.add<ClipPlayer>().addClip(blink);
        ++i;
    }
    return root;
}

SceneObject& buildCoin(Scene& s, const ContentKit& kit, const EnergyTuning& t) {
    SceneObject& root = s.create("EnergyCoin");
    root.tag = "EnergyCoin";
    // The cast is there because layer() is called through a const kit.
    root.setLayer(const_cast<ContentKit&>(kit).layer("Pickup"));
    // A kinematic body is not moved by gravity or contacts, and the trigger collider reports
    // overlaps without pushing anything.
    root.add<Body>(BodyType::Kinematic);
    root.add<CircleCollider>(t.coinRadius).setTrigger(true);
    auto& coin = root.add<CoinDrop>();

    SceneObject& glow = s.create("Glow", &root);
    // The glow is wider than the coin, 1.2 for a coinScale of 0.75, and sits one order behind it
    // so that it shows as a rim.
    float g = t.coinScale * 1.6f;
    glow.transform().setLocalScale({g, g, 1});
    glow.add<SpriteRenderer>("effects/energy-glow", Color{1, 1, 1, 0.7f})
        .setOrderInLayer(t.coinOrder - 1);
    SceneObject& face = s.create("Face", &root);
    face.transform().setLocalScale({t.coinScale, t.coinScale, 1});
    face.add<SpriteRenderer>("effects/coin").setOrderInLayer(t.coinOrder);

    SceneObject& glint = s.create("Glint", &root);
    coin.particleEffect = &kit.particles().attach(glint, "EnergyCoinGlint");
    // Stopped straight after being attached, so the glint waits until something starts it through
    // the coin's particleEffect.
    if (Particles* p = coin.particleEffect.get()) p->stop(true);

    // Spinning as it lies: the face turns edge-on and back, the glow breathes.
    float spin = t.coinSpinSeconds;
    auto clip = std::make_shared<AnimationClip>("CoinAnimation", spin, true);
    // The curves find their targets by child name, so "Face" and "Glow" must keep these names. The
    // face narrows to 12 percent, from 0.75 to 0.09, and so does not disappear when edge-on.
    clip->curve("Face", P::ScaleX,
                {{0, t.coinScale}, {spin / 2, t.coinScale * 0.12f}, {spin, t.coinScale}},
                I::Smooth);
    clip->curve("Glow", P::Alpha, {{0, 0.7f}, {spin / 2, 0.35f}, {spin, 0.7f}}, I::Smooth);
    auto& clips = root.add<ClipPlayer>();
    // The clip is only made ready here; it has to be started by a call.
    clips.playAutomatically = false;
    clips.addClip(clip);
    return root;
}

Text& smallLabel(Scene& s, SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                 Vec2 size, float font) {
    Text& t = UiBuilder::text(s, parent, name, "", font, anchor, position, size);
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = Color::hex("#1f2a44ff");
    t.vAlign = Text::VAlign::Middle;
    t.hAlign = Text::HAlign::Center;
    t.wrap = false;
    return t;
}

UiImage& overlay(Scene& s, SceneObject& parent, const char* name, const std::string& sprite,
                 float alpha) {
    UiImage& image = UiBuilder::image(s, parent, name, sprite, {0.5f, 0.5f}, {}, {0, 0});
    // Stretching to the parent makes the zero size above irrelevant: the overlay takes the
    // button's size.
    image.object().get<RectTransform>()->stretchToParent();
    // Lets presses through to the button underneath.
    image.raycastTarget = false;
    image.color = image.color.withAlpha(alpha);
    return image;
}

// The cooldown runs down as a dark wedge from the top, clockwise.
UiImage& cooldownFill(Scene& s, SceneObject& button, float alpha) {
    UiImage& fill = overlay(s, button, "Cooldown", "ui/ability-cooldown", alpha);
    fill.type = UiImage::Type::Filled;
    fill.fillMethod = UiImage::FillMethod::Radial;
    fill.fillOrigin = 2;
    // Zero means no wedge is showing until a cooldown sets it.
    fill.fillAmount = 0;
    return fill;
}

// The opacity of the button's own picture, passed on to its overlays and price pill so that they
// look equally solid; a button with no picture counts as fully opaque.
float alphaOf(SceneObject& button) {
    auto* image = button.get<UiImage>();
    return image ? image->color.a : 1;
}

// The price in a small pill at the bottom of a button: the energy icon and
// the number, one object, so that hiding the price hides it all.
Text& priceTag(Scene& s, SceneObject& button, float alpha) {
    RectTransform& tag = UiBuilder::element(s, button, "Price", {0.5f, 0}, {0, 4}, {80, 34});
    auto& back = tag.object().add<UiImage>();
    back.setSprite("ui/pill");
    back.raycastTarget = false;
    back.color = back.color.withAlpha(alpha);
    auto& t = tag.object().add<Text>();
    t.fontSize = 24;
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = Color::hex("#1f2a44ff");
    t.vAlign = Text::VAlign::Middle;
    // Right alignment keeps the digits away from the icon at the left edge.
    t.hAlign = Text::HAlign::Right;
    t.wrap = false;
    UiImage& icon =
        UiBuilder::image(s, tag.object(), "Icon", "ui/icon-energy", {0, 0.5f}, {18, 0}, {28, 28});
    icon.raycastTarget = false;
    return t;
}

}  // namespace

EnergyTuning EnergyTuning::read(const std::string& asset) {
    // Starts from the struct's initial values, and each read passes the current one as its
    // fallback.
    EnergyTuning e;
    Tuning doc = Tuning::read(asset);
    constexpr R kPlace{-100, 100}, kSeconds{0.01, 600}, kScale{0.01, 10};
    Tuning sp = doc.at("sputnik");
    if (sp.has("places")) {
        std::vector<Vec2> places;
        for (const Tuning& p : sp.at("places").elements())
            places.push_back(p.vec2({0, 0}, kPlace));
        // An absent or empty list keeps the three default places, while a list with entries
        // replaces them as a whole.
        if (!places.empty()) e.places = places;
    }
    e.sputnikScale = sp.number("scale", e.sputnikScale, kScale);
    e.bobHeight = sp.number("bobHeight", e.bobHeight, {0, 5});
    e.bobSeconds = sp.number("bobSeconds", e.bobSeconds, kSeconds);
    e.blinkSeconds = sp.number("blinkSeconds", e.blinkSeconds, kSeconds);
    // Lights have no defaults, so without entries the sputnik has none. Each entry is a pair of
    // colour and position; size_t{0} makes clear that an index is meant, as a bare 0 could also be
    // taken for a null string pointer.
    for (const Tuning& l : sp.at("lights").elements())
        e.lights.push_back(
            {l.at(size_t{0}).colour(Color::white()), l.at(size_t{1}).vec2({}, {-5, 5})});
    Tuning c = doc.at("coin");
    e.coinRadius = c.number("radius", e.coinRadius, {0.05, 5});
    e.coinScale = c.number("scale", e.coinScale, kScale);
    e.coinSpinSeconds = c.number("spinSeconds", e.coinSpinSeconds, kSeconds);
    e.coinOrder = c.whole("order", e.coinOrder, -32000, 32000);
    e.sputnikButtonCooldown =
        doc.at("sputnikButton").number("cooldownTime", e.sputnikButtonCooldown, {0, 600});
    Tuning cd = doc.at("abilities").at("cooldownTime");
    // A short list changes just the slots it covers: a single 15 gives 15, 10 and 8. Entries past
    // the third are ignored.
    for (size_t i = 0; i < 3; ++i)
        if (cd.size() > i)
            e.abilityCooldowns[i] = cd.at(i).number(e.abilityCooldowns[i], {0.01, 600});
    return e;
}

std::shared_ptr<const EnergyTuning> registerEnergyTemplates(
    Engine& engine, const std::shared_ptr<ContentKit>& kit) {
    auto tuning = std::make_shared<const EnergyTuning>(EnergyTuning::read());
    engine.templates().add("Sputnik",
                           [tuning](Scene& s) -> SceneObject& { return buildSputnik(s, *tuning); });
    engine.templates().add("EnergyCoin", [kit, tuning](Scene& s) -> SceneObject& {
        return buildCoin(s, *kit, *tuning);
    });
    return tuning;
}

void buildSputnikPlaces(Scene& s, const EnergyTuning& t) {
    SceneObject& holder = s.create("SputnikPlaces");
    int i = 0;
    for (Vec2 at : t.places) {
        SceneObject& place = s.create("Place" + std::to_string(i++), &holder);
        place.tag = "placeForSputnik";
        place.transform().setPosition({at, 0});
        place.add<placeSputnik>().sputnikPrefab = "Sputnik";
        // A faint ring marks a free place in the sky; the sputnik covers it.
        SceneObject& ring = s.create("Ring", &place);
        ring.transform().setLocalScale({0.85f, 0.85f, 1});
        // Order 28 puts the ring behind the sputnik's body at 30 and its lights at 31.
        ring.add<SpriteRenderer>("items/sputnik-place", Color{1, 1, 1, 0.6f})
            .setOrderInLayer(kSputnikOrder - 2);
    }
}

void fitEnergyCounter(Scene& s, SceneObject& counter) {
    // Child 1 pulses a glow over the icon on "PLAY" when energy comes in.
    if (SceneObject* pulse = counter.child(1)) {
        // Reached when the counter has a second child; without one the flash is skipped and the
        // shake below is still set up.
        auto& rt = pulse->add<RectTransform>();
        rt.setAnchor({1, 1});
        rt.setAnchoredPosition({-358, -56});
        rt.setSizeDelta({120, 120});
        auto& glow = pulse->add<UiImage>();
        glow.setSprite("effects/energy-glow");
        glow.raycastTarget = false;
        // Invisible at rest. The flash clip then drives the "alpha" value, peaking at 0.1 and back
        // to 0 at 0.45 as the glow grows from 0.6 to 1.3.
        glow.color = glow.color.withAlpha(0);
        pulse->add<GraphicAlpha>();
        auto flash = std::make_shared<AnimationClip>("Flash", 0.45f, false);
        flash->custom("", "alpha", {{0, 0}, {0.1f, 1}, {0.45f, 0}});
        flash->curve("", P::ScaleX, {{0, 0.6f}, {0.45f, 1.3f}}, I::Smooth);
        flash->curve("", P::ScaleY, {{0, 0.6f}, {0.45f, 1.3f}}, I::Smooth);
        auto controller = std::make_shared<AnimatorController>();
        controller->state("Idle", nullptr);
        controller->state("Flash", flash);
        controller->fromAnyState("Flash").whenTrigger("PLAY");
        controller->transition("Flash", "Idle").afterExitTime(1);
        pulse->add<Animator>().setController(controller);
    }
    // Too little energy: the icon shakes and the number jumps.
    auto shake = std::make_shared<AnimationClip>("EnergyShort", 0.5f, false);
    // "EnergyIcon" and "Count" are looked up as children of the counter. The swings shrink from 18
    // to 8 and end at 0, so the icon comes to rest upright.
    shake->curve("EnergyIcon", P::RotationZ,
                 {{0, 0}, {0.08f, -18}, {0.16f, 16}, {0.24f, -12}, {0.32f, 8}, {0.5f, 0}});
    shake->curve("Count", P::ScaleX, {{0, 1}, {0.12f, 1.35f}, {0.5f, 1}}, I::Smooth);
    shake->curve("Count", P::ScaleY, {{0, 1}, {0.12f, 1.35f}, {0.5f, 1}}, I::Smooth);
    auto& clips = counter.add<ClipPlayer>();
    // Does not run by itself: the buttons receive this player as countOfSputnik, with the shake as
    // its default clip.
    clips.playAutomatically = false;
    clips.addClip(shake);
    clips.setDefaultClip("EnergyShort");
    (void)s;
}

void fitSputnikButton(Scene& s, SceneObject& button, SceneObject& counter, const EnergyTuning& t) {
    float alpha = alphaOf(button);
    auto& item = button.add<SelectItem>();
    item.ordinarySprite = "ui/button-sputnik-off";
    item.spriteWhenReady = "ui/button-sputnik";
    item.cooldownTime = t.sputnikButtonCooldown;
    item.fillImage = &cooldownFill(s, button, alpha);
    item.countOfSputnik = counter.get<ClipPlayer>();
    item.indicator = &smallLabel(s, button, "Indicator", {0.5f, 1}, {0, -6}, {90, 30}, 24);
    item.price = &priceTag(s, button, alpha);
}

void fitAbilityButton(Scene& s, SceneObject& button, int slot, SceneObject& counter,
                      const EnergyTuning& t) {
    float alpha = alphaOf(button);
    button.tag = "ItemAbility";
    auto& select = button.add<SelectAbility>();
    // The slot must be 0 to 2; it also indexes the cooldowns and kSlotNames, and nothing here
    // checks it.
    select.ability = static_cast<Abilities>(slot);
    select.ordinarySprite = "ui/ability-slot-off";
    select.spriteWhenReady = "ui/ability-slot-" + std::to_string(slot);
    select.cooldownTime = t.abilityCooldowns[static_cast<size_t>(slot)];
    // The five icons lie on top of one another at the button's size and are stored in bus order,
    // so an index into sprites is a bus index.
    for (int bus = 0; bus < kBuses; ++bus) {
        UiImage& icon =
            overlay(s, button, ("Icon" + std::to_string(bus)).c_str(),
                    "abilities/bus-" + std::to_string(bus) + "-" + kSlotNames[slot], alpha);
        select.sprites.emplace_back(&icon.object());
    }
    select.fillImage = &cooldownFill(s, button, alpha);
    select._price = &priceTag(s, button, alpha);
    select.countOfSputnik = counter.get<ClipPlayer>();
}

}  // namespace pb
