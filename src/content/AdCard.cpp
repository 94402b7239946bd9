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

void busUnderChute(Scene& s, SceneObject& parent, int bus, const char* chute, Vec2 at,
                   float period) {
    RectTransform& group = UiBuilder::element(s, parent, "Bus", {0.5f, 0.5f}, at, {380, 420});
    picture(s, group.object(), "Chute", chute, {0.5f, 1}, {0, 0}, {330, 200});
    std::string body = "buses/bus-" + std::to_string(bus) + "-body";
    std::string windows = "buses/bus-" + std::to_string(bus) + "-windows";
    picture(s, group.object(), "Body", body.c_str(), {0.5f, 0}, {0, 20}, {360, 190});
    picture(s, group.object(), "Windows", windows.c_str(), {0.5f, 0}, {0, 20}, {360, 190});
    bob(group.object(), P::PositionY, 26, period, true);
}

}  // namespace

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

    UiImage& ground = UiBuilder::image(s, c, "Ground", "", {0.5f, 0}, {0, 40}, {kCard.x - 80, 190});
    ground.color = Color::hex("#6cc24aff");
    UiImage& road = UiBuilder::image(s, c, "Road", "", {0.5f, 0}, {0, 40}, {kCard.x - 80, 70});
    road.color = Color::hex("#555a60ff");

    Text& title = label(s, c, "Title", "PARABUS", 120, {0.5f, 1}, {0, -95}, {1000, 140});
    title.color = accent();
    label(s, c, "Tagline", "Drop in. Bomb the bullies. Save the school!", 46, {0.5f, 1}, {0, -190},
          {1300, 70});

    busUnderChute(s, c, 0, "buses/parachute-red", {-470, 70}, 1.7f);
    busUnderChute(s, c, 2, "buses/parachute-blue", {0, 110}, 2.1f);
    busUnderChute(s, c, 4, "buses/parachute-green", {470, 60}, 1.9f);

    // The enemies march along the street below, each at its own step.
    const char* heads[] = {"enemies/director-head", "enemies/fizik-head",
                           "enemies/big-head",      "enemies/himichka-head",
                           "enemies/karlson-head",  "enemies/krasotka-head"};
    for (int i = 0; i < 6; ++i) {
        UiImage& head = picture(s, c, "Enemy", heads[i], {0.5f, 0},
                                {-575 + 230.f * static_cast<float>(i), 95}, {130, 130});
        bob(head.object(), P::PositionY, 22, 0.45f + 0.07f * static_cast<float>(i), true);
    }

    Text& tag = label(s, c, "AdTag", "AD", 34, {0, 1}, {70, -50}, {90, 50});
    tag.color = Color::hex("#ffffffcc");

    // The time left, top right.
    RectTransform& timer = UiBuilder::element(s, c, "Timer", {1, 1}, {-110, -110}, {150, 150});
    picture(s, timer.object(), "Back", "ui/disc", {0.5f, 0.5f}, {0, 0}, {150, 150});
    UiImage& ring = picture(s, timer.object(), "Ring", "ui/ring", {0.5f, 0.5f}, {0, 0}, {150, 150});
    ring.type = UiImage::Type::Filled;
    ring.fillMethod = UiImage::FillMethod::Radial;
    ring.fillOrigin = 2;
    Text& seconds = label(s, timer.object(), "Seconds", "5", 64, {0.5f, 0.5f}, {0, 0}, {150, 150});

    Text& reward = label(s, c, "Reward", "REWARD EARNED!", 64, {0.5f, 0.5f}, {0, -40}, {900, 100});
    reward.color = accent();
    reward.object().setActive(false);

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
    countdown.rewardBanner = &reward.object();
    Ref<AdCountdown> ref = &countdown;
    close.onClick.push_back([ref] {
        if (AdCountdown* a = ref.get()) a->Close();
    });
    return true;
}

void registerAdCard(Engine& engine) {
    if (auto* ads = engine.system<LocalAdService>()) ads->setPresenter(presentAdCard);
}

}  // namespace pb
