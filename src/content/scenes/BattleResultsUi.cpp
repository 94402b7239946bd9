/*
 * Builds the object trees for the end of a battle and wires them to the components that run them.
 * The battle scene calls buildResultsScreen and then buildSecondChancePanel on its canvas, while
 * the small star panels are registered as templates under their names. Shared helpers make the
 * buttons, star slots and reward lines, and the builders pass the pieces on as pointers in the
 * fields of ContinueButton, SecondChanceButton and StarsCounting. The two canvas panels are left
 * switched off under roots that stay active and carry the tags.
 */
#include "content/scenes/BattleResultsUi.h"

#include "content/UiShapes.h"
#include "content/scenes/ShopPages.h"
#include "levels/ContinueButton.h"
#include "levels/SecondChanceButton.h"
#include "levels/StarsCounting.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParticles.h"
#include "progression/LocalAchievementsManager.h"
#include "state/LeaveBattle.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

using namespace uishapes;

// The tint goes to the image and to normalColor alike, so the picture and the button's own colour
// agree from the start. The control name is separate from the object name, and callers give both.
Button& textButton(Scene& s, SceneObject& parent, const char* name, const char* text,
                   const char* control, Vec2 anchor, Vec2 position, Vec2 size, Color tint,
                   float fontSize) {
    Button& b = UiBuilder::button(s, parent, name, "ui/button", anchor, position, size);
    b.control = control;
    if (auto* img = b.object().get<UiImage>()) {
        img->type = UiImage::Type::Sliced;
        img->color = tint;
    }
    b.normalColor = tint;
    label(s, b.object(), "Label", text, fontSize, {0.5f, 0.5f}, {0, 4}, size);
    return b;
}

// A star slot: the empty star, the lit star that lands on it, the sparkles.
SceneObject& starSlot(Scene& s, SceneObject& parent, const char* name, Vec2 at, float size) {
    // Anchored to the top centre of the parent, so a negative y in `at` moves the slot down. The
    // caller gets only the slot and reaches the lit star and the sparkles as its children, so keep
    // their names and order.
    RectTransform& slot = UiBuilder::element(s, parent, name, {0.5f, 1}, at, {size, size});
    picture(s, slot.object(), "Empty", "ui/star-empty", {0.5f, 0.5f}, {0, 0}, {size, size});
    UiImage& lit =
        picture(s, slot.object(), "Lit", "ui/star-filled", {0.5f, 0.5f}, {0, 0}, {size, size});
    landing(lit.object(), 0.35f);
    // landing() sets its player to play automatically, so the star is off from the start: the
    // throw belongs to the moment it is switched on.
    lit.object().setActive(false);
    RectTransform& burstAt =
        UiBuilder::element(s, slot.object(), "Burst", {0.5f, 0.5f}, {0, 0}, {size, size});
    auto& burst = burstAt.object().add<UiParticles>();
    burst.sprite = "ui/sparkle";
    burst.color = Color::hex("#fff3b0ff");
    // The alpha ends at 00, so the sparkles fade out as they turn from pale yellow to orange.
    burst.endColor = Color::hex("#ff9f1c00");
    burst.count = 22;
    burst.useUnscaledTime = false;
    return slot.object();
}

// Returns the whole line, so the caller can animate or hide icon and amount together, and hands
// the amount's label out through `text`, which must not be null. `initial` is what the label shows
// until an amount is written to it.
SceneObject& rewardLine(Scene& s, SceneObject& parent, const char* name, const char* icon, Vec2 at,
                        Text** text, const char* initial, float fontSize) {
    RectTransform& line = UiBuilder::element(s, parent, name, {0.5f, 0.5f}, at, {560, 120});
    picture(s, line.object(), "Icon", icon, {0, 0.5f}, {40, 0}, {110, 110});
    *text = &label(s, line.object(), "Amount", initial, fontSize, {0, 0.5f}, {180, 0}, {380, 120},
                   Text::HAlign::Left);
    return line.object();
}

}  // namespace

void buildSecondChancePanel(Scene& s, SceneObject& canvas, std::vector<ObjectRef> touchTargets) {
    // The tag sits on the holder, which stays active; only the Panel inside it is switched off at
    // the end.
    SceneObject& holder = UiBuilder::stretched(s, canvas, "Secondchance").object();
    holder.tag = "Secondchance";
    SceneObject& panel = UiBuilder::stretched(s, holder, "Panel").object();

    // The backdrop takes the touches meant for the battle underneath.
    UiImage& backdrop = s.create("Backdrop", &panel).add<UiImage>();
    backdrop.rectTransform().stretchToParent();
    // An alpha of b8 is 184 of 255, about 0.72, so the battle stays visible but dimmed.
    backdrop.color = Color::hex("#0d1326b8");

    UiImage& card =
        UiBuilder::image(s, panel, "Card", "ui/panel", {0.5f, 0.5f}, {0, 0}, {940, 700});
    card.type = UiImage::Type::Sliced;
    // The game stands still while the panel is open: it moves in real time.
    popIn(card.object(), 0.3f, true, true);
    SceneObject& c = card.object();

    Text& title = label(s, c, "Title", "SECOND CHANCE!", 84, {0.5f, 1}, {0, -80}, {860, 110});
    title.color = accent();
    // Empty for now: the watch button gets this label below, together with one wording for the bus
    // and one for the school.
    Text& question = label(s, c, "Question", "", 34, {0.5f, 1}, {0, -180}, {860, 60});
    question.color = Color::hex("#dff4ffff");

    RectTransform& timer = UiBuilder::element(s, c, "Timer", {0.5f, 0.5f}, {0, 10}, {230, 230});
    picture(s, timer.object(), "Back", "ui/disc", {0.5f, 0.5f}, {0, 0}, {230, 230});
    UiImage& ring = picture(s, timer.object(), "Ring", "ui/ring", {0.5f, 0.5f}, {0, 0}, {230, 230});
    ring.type = UiImage::Type::Filled;
    ring.fillMethod = UiImage::FillMethod::Radial;
    ring.fillOrigin = 2;  // from the top, running down clockwise
    Text& seconds = label(s, timer.object(), "Seconds", "5", 110, {0.5f, 0.5f}, {0, 4}, {230, 230});

    // Both buttons run the same component, and no field set here says which is which. They differ
    // in object name and control name, and in the ring and texts that only the watch button gets,
    // so keep the names as they are, the plus sign included.
    Button& refuse = textButton(s, c, "Refuse+", "NO, THANKS", "SecondChanceRefuse", {0.5f, 0},
                                {-215, 70}, {330, 120}, Color::hex("#9aa3b5ff"), 40);
    Button& watch = textButton(s, c, "Watch", "WATCH AD", "SecondChanceWatch", {0.5f, 0}, {185, 70},
                               {420, 140}, Color::hex("#6fe06fff"), 54);
    // Peaks at 0.7 of 0.45 s, about 0.315 s, just after the card has settled at 0.3 s, so the
    // button stands out. It is a child of the card, and the two scales multiply.
    popIn(watch.object(), 0.45f, true, true);

    auto& refuseButton = refuse.object().add<SecondChanceButton>();
    auto& watchButton = watch.object().add<SecondChanceButton>();
    for (SecondChanceButton* b : {&refuseButton, &watchButton})
        b->colsToManage = touchTargets;
    watchButton.ring = &ring;
    watchButton.secondsLeft = &seconds;
    watchButton.question = &question;
    watchButton.questionForBus = "Watch an advert and your bus flies on!";
    watchButton.questionForSchool = "Watch an advert and the school is rebuilt!";
    panel.setActive(false);
}

// One panel serves both modes: the campaign and deathmatch containers cover the same area, while
// the coins line and the continue button are shared. The root with ContinueButton stays active,
// and the panel, the menu button and the victory ribbon under it each start switched off.
void buildResultsScreen(Scene& s, SceneObject& canvas, std::vector<ObjectRef> slideAway) {
    s.create("LocalAchievementsManager").add<LocalAchievementsManager>();

    SceneObject& root = UiBuilder::stretched(s, canvas, "Results").object();
    root.tag = "ContinueButton";
    auto& results = root.add<ContinueButton>();
    results.vipChests.levels = vipChestLevels();
    results.gosToMove = std::move(slideAway);
    results.unitsPerWorldUnit = PlayerController::kCanvasUnitsPerWorldUnit;
    // Below the bottom of the screen: the controls slide out of view.
    results.pointToMove =
        &UiBuilder::element(s, root, "BelowScreen", {0.5f, 0}, {0, -400}, {1, 1}).object();

    // The panel stands on the right; the camera puts the bus on the left.
    UiImage& back =
        UiBuilder::image(s, root, "Panel", "ui/panel", {1, 0.5f}, {-90, -60}, {860, 820});
    back.type = UiImage::Type::Sliced;
    // Runs on scaled time, unlike the second-chance card. The pop starts at scale 0, so with the
    // game clock stopped the panel would not grow into view.
    popIn(back.object(), 0.3f, true);
    back.object().setActive(false);
    results.backGround = &back.object();
    SceneObject& p = back.object();

    // Campaign: the stars, the coins they pay, the chest.
    SceneObject& campaign = UiBuilder::stretched(s, p, "Campaign").object();
    SceneObject& star1 = starSlot(s, campaign, "Star1", {-225, -130}, 170);
    SceneObject& star2 = starSlot(s, campaign, "Star2", {0, -95}, 215);
    SceneObject& star3 = starSlot(s, campaign, "Star3", {225, -130}, 170);
    // Listed from left to right; the middle star is larger and sits higher.
    results.campaign.stars = {&star1, &star2, &star3};
    Text* chest = nullptr;
    rewardLine(s, campaign, "Chest", "ui/chest", {0, -140}, &chest, "CHEST X0", 56);
    results.campaign.chestRewardTxt = chest;
    campaign.setActive(false);
    results.campaign.Container = &campaign;

    // Deathmatch: the greeting, the coins, the chest.
    SceneObject& deathmatch = UiBuilder::stretched(s, p, "Deathmatch").object();
    label(s, deathmatch, "Header", "RUN OVER", 64, {0.5f, 1}, {0, -90}, {760, 90});
    Text& greeting = label(s, deathmatch, "Greeting", "", 52, {0.5f, 1}, {0, -200}, {800, 120});
    greeting.color = accent();
    Text* dmChest = nullptr;
    // Same place as the campaign's chest line, so the two containers must not be on together.
    rewardLine(s, deathmatch, "Chest", "ui/chest", {0, -140}, &dmChest, "CHEST X0", 56);
    results.deathmatch.greetingsTxt = &greeting;
    results.deathmatch.chestRewardTxt = dmChest;
    deathmatch.setActive(false);
    results.deathmatch.Container = &deathmatch;

    // The coins line serves both.
    Text* coins = nullptr;
    // A child of the panel and not of either container, so it shows in both modes and has its own
    // switch and pop. Both modes' coinsRewardTxt point at this one label.
    SceneObject& coinLine = rewardLine(s, p, "Coins", "ui/icon-coin", {0, 10}, &coins, "+ 0", 88);
    coins->color = accent();
    popIn(coinLine, 0.3f, true);
    coinLine.setActive(false);
    results.coins = &coinLine;
    results.campaign.coinsRewardTxt = coins;
    results.deathmatch.coinsRewardTxt = coins;

    // The click handler holds a Ref and checks it on each click, so a press after the results
    // component is gone does nothing. A captured reference would dangle.
    Ref<ContinueButton> ref = &results;
    Button& next = textButton(s, p, "ResultsContinue", "CONTINUE", "Continue", {0.5f, 0}, {100, 70},
                              {460, 140}, Color::hex("#ffc928ff"), 56);
    next.onClick.push_back([ref] {
        if (ContinueButton* r = ref.get()) r->Continue();
    });
    // bob() reads the button's current position as its base, so it has to come after the
    // placement. The curve holds absolute heights, from the base to 8 above it at 0.6 s and back
    // at 1.2 s; moving the button later would be overwritten while the clip plays.
    bob(next.object(), AnimationClip::Property::PositionY, 8, 1.2f, false);

    // The battle's way back to the menu.
    Button& exit = textButton(s, root, "ExitButtonGame", "MENU", "ExitBattle", {1, 0.5f},
                              {-680, -370}, {230, 120}, Color::hex("#9aa3b5ff"), 44);
    exit.onClick.push_back([] { LeaveBattle::leave(); });
    // Belongs to the root and not to the panel, so it can be shown without the results.
    exit.object().setActive(false);
    results.exitButton = &exit.object();

    // Over the top edge of the panel, as a ribbon.
    Text& epic =
        label(s, root, "EpicVictory", "EPIC VICTORY!", 96, {1, 0.5f}, {-160, 345}, {720, 130});
    epic.color = accent();
    // As a child of the root, the ribbon is not scaled by the panel's pop and has its own, slower
    // one.
    popIn(epic.object(), 0.5f, true);
    epic.object().setActive(false);
    results.campaign.EpicVictory = &epic.object();
}

namespace {

// Builds one panel without a parent, so its rectangle is set by hand. The three variants look
// alike as built; only the name and starscount depend on `stars`.
SceneObject& starsPanel(Scene& s, int stars) {
    SceneObject& root = s.create("StarsPanel" + std::to_string(stars));
    auto& rt = root.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setSizeDelta({700, 520});
    UiImage& back = root.add<UiImage>();
    back.setSprite("ui/panel");
    back.type = UiImage::Type::Sliced;
    auto& panel = root.add<StarsCounting>();
    panel.starscount = stars;
    SceneObject* slots[3];
    for (int i = 0; i < 3; ++i) {
        // Gives x = -200, 0 and 200. The middle slot is 180 wide at y = -50, the outer ones 150 at
        // y = -75.
        float x = -200.f + 200.f * static_cast<float>(i);
        float size = i == 1 ? 180.f : 150.f;
        std::string name = "Slot" + std::to_string(i + 1);
        RectTransform& slot =
            UiBuilder::element(s, root, name, {0.5f, 1}, {x, i == 1 ? -50.f : -75.f}, {size, size});
        picture(s, slot.object(), "Empty", "ui/star-empty", {0.5f, 0.5f}, {0, 0}, {size, size});
        UiImage& lit =
            picture(s, slot.object(), "Lit", "ui/star-filled", {0.5f, 0.5f}, {0, 0}, {size, size});
        landing(lit.object(), 0.35f);
        // Keeps the lit star itself, not the slot around it: that is what Star1 to Star3 point at.
        slots[i] = &lit.object();
    }
    panel.Star1 = slots[0];
    panel.Star2 = slots[1];
    panel.Star3 = slots[2];
    Text& reward = label(s, root, "Reward", "", 56, {0.5f, 0.5f}, {0, -30}, {640, 90});
    reward.color = accent();
    panel.RT = &reward;
    Text& none = label(s, root, "NoReward", "NO NEW STARS", 48, {0.5f, 0.5f}, {0, -30}, {640, 90});
    // Lies on the same spot as the Reward label, so only one of the two should be visible at a
    // time.
    none.object().setActive(false);
    panel.RCT = &none.object();
    UiImage& coin = picture(s, root, "Coin", "ui/icon-coin", {0.5f, 0}, {-90, 45}, {100, 100});
    // Not played automatically: the coin's pop waits until it is started through AnimationCoins.
    popIn(coin.object(), 0.4f, false);
    panel.AnimationCoins = &coin.object();
    Text& plus =
        label(s, root, "PlusCoins", "", 56, {0.5f, 0}, {60, 45}, {220, 100}, Text::HAlign::Left);
    panel.PlusCoins = &plus;
    return root;
}

}  // namespace

void registerStarPanelTemplates(Engine& engine) {
    // `stars` is captured by value, so each builder keeps its own number after the loop ends. The
    // lambda spells out its return type because a deduced one would drop the reference and return
    // a copy.
    for (int stars = 1; stars <= 3; ++stars)
        engine.templates().add("StarsPanel" + std::to_string(stars),
                               [stars](Scene& s) -> SceneObject& { return starsPanel(s, stars); });
}

}  // namespace pb
