/*
 * Builds the advert card once as a canvas of UI pieces, then leaves its running to an AdCountdown
 * placed on the canvas root. registerAdCard() gives presentAdCard() to the local advertising
 * service, and the session number passed in goes straight on to the countdown. The countdown also
 * receives the ring, the labels and the objects to swap at the end, so these must be built before
 * it is set up. The up and down movement comes from bob(), started for each bus and enemy.
 */
#include "content/AdCard.h"

#include "content/AdSettings.h"
#include "content/UiShapes.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AdCountdown.h"

namespace pb {
namespace {

using namespace uishapes;
using P = AnimationClip::Property;

// Above the game's canvases, below the game service's screens.
constexpr int kSortOrder = 900;
constexpr Vec2 kCard{1560, 900};

// Draws one bus as a group, so that a single bob() on the group moves ropes, canopy and body
// together. The body picture is chosen by index: bus 2 uses "buses/bus-2-body". The callers pass
// different periods (1.7, 2.1 and 1.9) to keep the three buses from moving in step.
void busUnderChute(Scene& s, SceneObject& parent, int bus, const char* chute, Vec2 at,
                   float period) {
    RectTransform& group = UiBuilder::element(s, parent, "Bus", {0.5f, 0.5f}, at, {360, 330});
    // Two ropes from the canopy's rim down to the roof.
    for (float x : {-105.f, 105.f}) {
        UiImage& rope =
            UiBuilder::image(s, group.object(), "Rope", "", {0.5f, 1}, {x, -95}, {5, 80});
        rope.color = Color::hex("#2b2118ff");
        rope.raycastTarget = false;
    }
    picture(s, group.object(), "Chute", chute, {0.5f, 1}, {0, 0}, {310, 150});
    std::string body = "buses/bus-" + std::to_string(bus) + "-body";
    picture(s, group.object(), "Body", body.c_str(), {0.5f, 0}, {0, 0}, {330, 170});
    bob(group.object(), P::PositionY, 24, period, true);
}

}  // namespace

// The placement name is ignored, so each placement gets the same card. False means there is no
// engine, and so no scene to build in; true means the card was put up, not that it was watched to
// the end.
bool presentAdCard(const std::string&, uint64_t session) {
    if (!Engine::exists()) return false;
    Scene& s = Engine::current().scene();
    Canvas& canvas = UiBuilder::canvas(s, "AdvertCard", 1, kSortOrder);
    SceneObject& root = canvas.object();

    // The backdrop takes every touch meant for the game underneath.
    UiImage& backdrop = s.create("Backdrop", &root).add<UiImage>();
    backdrop.rectTransform().stretchToParent();
    backdrop.color = Color::hex("#0d1326f2");

    UiImage& card = UiBuilder::image(s, root, "Card", "ui/panel", {0.5f, 0.5f}, {0, 0}, kCard);
    card.type = UiImage::Type::Sliced;
    card.color = Color::hex("#9fdcffff");
    SceneObject& c = card.object();

    // Ground and road share the same bottom edge and width, 1560 - 80 = 1480, which leaves 40
    // units of card on either side. The road is lower, 70 against 190, so grass shows above it.
    UiImage& ground = UiBuilder::image(s, c, "Ground", "", {0.5f, 0}, {0, 40}, {kCard.x - 80, 190});
    ground.color = Color::hex("#6cc24aff");
    UiImage& road = UiBuilder::image(s, c, "Road", "", {0.5f, 0}, {0, 40}, {kCard.x - 80, 70});
    road.color = Color::hex("#555a60ff");

    Text& title = label(s, c, "Title", "PARABUS", 120, {0.5f, 1}, {0, -95}, {1000, 140});
    title.color = accent();
    Text& tagline = label(s, c, "Tagline", "Drop in. Bomb the bullies. Save the school!", 44,
                          {0.5f, 1}, {0, -218}, {1100, 70});

    busUnderChute(s, c, 0, "buses/parachute-red", {-470, -30}, 1.7f);
    busUnderChute(s, c, 2, "buses/parachute-blue", {0, 0}, 2.1f);
    busUnderChute(s, c, 4, "buses/parachute-green", {470, -40}, 1.9f);

    // The enemies march along the street below, each at its own step.
    const char* heads[] = {"enemies/director-head", "enemies/fizik-head",
                           "enemies/big-head",      "enemies/himichka-head",
                           "enemies/karlson-head",  "enemies/krasotka-head"};
    for (int i = 0; i < 6; ++i) {
        // Steps of 230 from -575 put the sixth head at 575, so the row is centred on the card.
        UiImage& head = picture(s, c, "Enemy", heads[i], {0.5f, 0},
                                {-575 + 230.f * static_cast<float>(i), 95}, {130, 130});
        // Periods run from 0.45 for the first head to 0.80 for the last.
        bob(head.object(), P::PositionY, 22, 0.45f + 0.07f * static_cast<float>(i), true);
    }

    Text& tag = label(s, c, "AdTag", "AD", 34, {0, 1}, {70, -50}, {90, 50});
    tag.color = Color::hex("#ffffffcc");

    // The time left, top right.
    RectTransform& timer = UiBuilder::element(s, c, "Timer", {1, 1}, {-110, -110}, {150, 150});
    picture(s, timer.object(), "Back", "ui/disc", {0.5f, 0.5f}, {0, 0}, {150, 150});
    UiImage& ring = picture(s, timer.object(), "Ring", "ui/ring", {0.5f, 0.5f}, {0, 0}, {150, 150});
    // A radial fill lets the ring show a fraction of the circle.
    ring.type = UiImage::Type::Filled;
    ring.fillMethod = UiImage::FillMethod::Radial;
    ring.fillOrigin = 2;
    Text& seconds = label(s, timer.object(), "Seconds", "5", 64, {0.5f, 0.5f}, {0, 0}, {150, 150});

    // Occupies the tagline's place, so it starts inactive; the countdown is given this line to
    // show and the tagline to hide.
    Text& reward = label(s, c, "Reward", "REWARD EARNED!", 60, {0.5f, 1}, {0, -218}, {1100, 80});
    reward.color = accent();
    reward.object().setActive(false);

    // A child of the root, not of the card, so its corner anchor refers to the canvas.
    Button& close = UiBuilder::button(s, root, "Close", "ui/button", {1, 0}, {-60, 40}, {300, 110});
    close.control = "AdClose";
    if (auto* img = close.object().get<UiImage>()) img->type = UiImage::Type::Sliced;
    Text& closeText =
        label(s, close.object(), "Label", "SKIP", 48, {0.5f, 0.5f}, {0, 0}, {300, 110});

    auto& countdown = root.add<AdCountdown>();
    countdown.session = session;
    countdown.seconds = AdSettings::shipped().cardSeconds;
    countdown.ring = &ring;
    countdown.secondsText = &seconds;
    countdown.closeLabel = &closeText;
    countdown.shownAtEnd = {&reward.object()};
    countdown.hiddenAtEnd = {&tagline.object(), &timer.object()};
    // The handler holds a Ref and looks it up at each click, so a click after the countdown is
    // gone does nothing.
    Ref<AdCountdown> ref = &countdown;
    close.onClick.push_back([ref] {
        if (AdCountdown* a = ref.get()) a->Close();
    });
    return true;
}

// An engine without a LocalAdService is left as it is.
void registerAdCard(Engine& engine) {
    if (auto* ads = engine.system<LocalAdService>()) ads->setPresenter(presentAdCard);
}

}  // namespace pb
