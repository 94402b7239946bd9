/*
 * Builds the shop's interface: the carousel panels for chests and buses, the upgrade page, the
 * chest window and the prizes that appear in it. Prices and limits come from a tuning record that
 * is read from a JSON file, kept in one shared slot and read again each time the upgrade page is
 * built. Panels, bus models and prizes are registered as templates by name, and the chest window
 * refers to prizes and models by those same names. Several components read children by their
 * place, so the order in which objects are made is part of the contract, as well as deciding what
 * is drawn on top.
 */
#include "content/scenes/ShopPages.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bus/BusManager.h"
#include "content/Tuning.h"
#include "content/scenes/MenuWidgets.h"
#include "menus/Buttons.h"
#include "menus/MenuPage.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicAlpha.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideTween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiParticles.h"
#include "prefs/PrefKeys.h"
#include "progression/BuyAlteration.h"
#include "progression/BuyChest.h"
#include "progression/BuySkin.h"
#include "progression/ChestController.h"
#include "progression/CloseChestWindow.h"
#include "progression/OverallRating.h"
#include "progression/ShopRules.h"
#include "progression/StatsOfParameters.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeParameter.h"

namespace pb {
namespace {

using menuui::Part;
using P = AnimationClip::Property;
using I = AnimationClip::Interpolation;

// ---- the numbers of data/shop.json -------------------------------------------

struct ShopTuning {
    // The first bus costs nothing, and read() starts at index 1, so the file cannot give it a
    // price.
    std::array<int, shop::kBusCount> busPrices{0, 2500, 3000, 3500, 4000};
    // One pair for each bus: index 0 is the price of alteration 1, index 1 that of alteration 2.
    // Alteration 0 is the default and has no entry here.
    std::array<std::array<int, 2>, shop::kBusCount> alterationPrices{
        {{600, 900}, {700, 1000}, {800, 1100}, {900, 1200}, {1000, 1400}}};
    // The numbers of one upgradable value: `difference` goes to the upgrade button, `increase` and
    // `max` to the bar that shows the value.
    struct Param {
        int difference;
        float increase, max;
    };
    // In the order of shop::kParameters. The captions, the component enums and the rows of the
    // upgrade page use the same index, so a new order here means a new order there.
    std::array<Param, 4> params{
        {{10, 20, 1200}, {10, 0.06f, 6}, {12, 0.028f, 2.5f}, {12, 0.02f, 1.3f}}};
    std::vector<int> vipLevels{9, 18, 25, 33, 40};

    // Starts from the built-in defaults and passes each one as the fallback for its own entry,
    // together with the range allowed. A file with only some of the numbers therefore changes just
    // those.
    static ShopTuning read() {
        ShopTuning t;
        Tuning file = Tuning::read("data/shop.json");
        constexpr int kMost = 10'000'000;
        for (size_t b = 1; b < shop::kBusCount; ++b)
            t.busPrices[b] = file.at("busPrices").at(b).whole(t.busPrices[b], 0, kMost);
        for (size_t b = 0; b < shop::kBusCount; ++b)
            for (size_t a = 0; a < 2; ++a)
                t.alterationPrices[b][a] = file.at("alterationPrices")
                                               .at(b)
                                               .at(a)
                                               .whole(t.alterationPrices[b][a], 0, kMost);
        for (size_t i = 0; i < 4; ++i) {
            // Parameters are looked up by name, unlike the prices, which go by position, so their
            // order in the file does not matter.
            Tuning p = file.at("parameters").at(shop::kParameters[i]);
            t.params[i].difference = p.whole("difference", t.params[i].difference, 0, 100'000);
            t.params[i].increase = p.number("increase", t.params[i].increase, {0, 1e4});
            // The range starts at 0.001 and not at 0, because this number is the full mark of a
            // bar.
            t.params[i].max = p.number("max", t.params[i].max, {1e-3, 1e6});
        }
        // A list in the file replaces the default list as a whole. An empty list therefore leaves
        // no levels at all, while a file without the key keeps the defaults.
        if (file.has("vipChestLevels")) {
            t.vipLevels.clear();
            // An entry that cannot be read falls back to 0, and the test drops it. The list 9, 0,
            // 25 gives 9 and 25; order and duplicates stay as the file has them.
            for (const Tuning& l : file.at("vipChestLevels").elements())
                if (int n = l.whole(0, 0, 40); n > 0) t.vipLevels.push_back(n);
        }
        return t;
    }
};

// The one place that owns the tuning. The function-local static is made on first use, so it does
// not depend on the order in which globals are set up.
std::shared_ptr<const ShopTuning>& tuningSlot() {
    static std::shared_ptr<const ShopTuning> slot;
    return slot;
}

// Reads the file on first use if nothing has filled the slot yet. The reference lives only until
// the slot is filled anew, which buildUpgradePage does, so it should not be kept beyond the
// function that asks for it.
const ShopTuning& T() {
    auto& slot = tuningSlot();
    if (!slot) slot = std::make_shared<const ShopTuning>(ShopTuning::read());
    return *slot;
}

// ---- small pieces ------------------------------------------------------------

const Color kPanelDark = Color::hex("#151d33ff");
const Color kAccent = Color::hex("#ffb703ff");
const Color kGreen = Color::hex("#9dff7aff");

// A decorative picture: it takes no touches, so a button beneath it still gets them, and it keeps
// its proportions, so `size` is the box it fits into.
UiImage& picture(Scene& s, SceneObject& parent, const std::string& name, const std::string& sprite,
                 Vec2 position, Vec2 size, float rotation = 0) {
    UiImage& image = UiBuilder::image(s, parent, name, sprite, {0.5f, 0.5f}, position, size);
    image.raycastTarget = false;
    image.preserveAspect = true;
    if (rotation != 0) image.object().get<RectTransform>()->setRotation(rotation);
    return image;
}

// A plain coloured area that callers may turn into something else: bar() makes it a fill, and the
// advert offer gives it a button's face.
UiImage& colourRect(Scene& s, SceneObject& parent, const std::string& name, Color c, Vec2 anchor,
                    Vec2 position, Vec2 size) {
    UiImage& image = UiBuilder::image(s, parent, name, "", anchor, position, size);
    image.color = c;
    image.raycastTarget = false;
    return image;
}

// A bar: its back and, above it, a fill that grows from the left.
UiImage& bar(Scene& s, SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
             Color fill) {
    // The back is 8 larger than the bar each way, which shows as a rim of 4 on every side. The
    // fill is made second so that it lies above. It is the fill that is returned, so a component
    // added to the result sits on the fill and not on the holder.
    RectTransform& holder = menuui::group(s, parent, name, {0.5f, 0.5f}, position, size);
    holder.setPivot({0.5f, 0.5f});
    colourRect(s, holder.object(), "Back", Color::hex("#0b1120ff"), {0.5f, 0.5f}, {},
               size + Vec2{8, 8});
    UiImage& f = colourRect(s, holder.object(), "Fill", fill, {0.5f, 0.5f}, {}, size);
    f.type = UiImage::Type::Filled;
    f.fillMethod = UiImage::FillMethod::Horizontal;
    f.fillAmount = 0;
    return f;
}

Text& label(Scene& s, SceneObject& parent, const std::string& name, const std::string& text,
            float font, Vec2 position, Vec2 size) {
    return menuui::label(s, parent, name, text, font, {0.5f, 0.5f}, position, size);
}

// A coin and an amount side by side, for the price captions.
Text& priceCaption(Scene& s, SceneObject& parent, const std::string& name, float font, Vec2 size,
                   RectTransform*& groupOut) {
    // Gives two results: the text to write the amount into, and through `groupOut` the group, so
    // that coin and amount can be shown or hidden as one.
    RectTransform& g = menuui::group(s, parent, name, {0.5f, 0.5f}, {0, 4}, size);
    g.setPivot({0.5f, 0.5f});
    // The coin is a little taller than the letters, and the text gets the width that is left. For
    // font 58 in 400 by 100 the coin is 66.7 wide with its centre at x -160; the text is 333.3
    // wide, centred at 33.35, and so ends at the right edge, 200.
    float coin = font * 1.15f;
    picture(s, g.object(), "Coin", "ui/icon-coin", {-size.x * 0.5f + coin * 0.6f, 0}, {coin, coin});
    Text& t = label(s, g.object(), "Amount", "", font, {coin * 0.5f, 0}, {size.x - coin, size.y});
    groupOut = &g;
    return t;
}

Button& plainButton(Scene& s, SceneObject& parent, const std::string& name,
                    const std::string& control, const std::string& sprite, Vec2 position,
                    Vec2 size) {
    Part p;
    p.sprite = sprite;
    p.anchor = p.pivot = {0.5f, 0.5f};
    p.position = position;
    p.size = size;
    Button& b = menuui::button(s, parent, p, control, name);
    // A caption is added by the caller; the empty one the builder gives
    // plain buttons would be the first child, which the shop's code reads.
    if (SceneObject* t = b.object().findChild("Text")) s.destroy(t);
    b.object().add<Buttons>();
    return b;
}

// ---- the pictures of the alterations ------------------------------------------

struct Piece {
    // One sprite of an alteration's picture. Place and size are for scale 1, measured from the
    // centre of the group; alterationPicture() scales them.
    const char* sprite;
    Vec2 at, size;
    float rotation = 0;
    Color tint = Color::white();
};

// Lists the sprites from back to front, so a flame named before its bomb burns behind it.
std::vector<Piece> alterationPieces(int bus, int alteration) {
    const Color frost = Color::hex("#bfefffff");
    // Bus and alteration make one key, three to a bus: bus 2 with alteration 1 is 2 * 3 + 1 = 7.
    // The alteration must stay within 0 to 2, since 3 would give the key of the next bus's
    // default.
    switch (bus * 3 + alteration) {
        case 0:
            return {{"weapons/bomb", {0, 0}, {110, 110}, -20}};
        case 1:
            return {{"effects/flame", {8, 40}, {90, 110}},
                    {"weapons/bomb-fire", {0, -6}, {110, 110}, -20}};
        case 2:
            return {{"weapons/bomb-split", {-40, 20}, {80, 80}, -30},
                    {"weapons/bomblet", {40, 26}, {54, 54}, 20},
                    {"weapons/bomblet", {10, -44}, {54, 54}, 60}};
        case 3:
            return {{"weapons/toy-ball", {0, 0}, {90, 90}}};
        case 4:
            return {{"weapons/aim-marker", {0, 0}, {140, 140}},
                    {"weapons/toy-ball", {0, 0}, {64, 64}}};
        case 5:
            return {{"weapons/toy-ball-giant", {0, 0}, {140, 140}}};
        case 6:
            return {{"weapons/laser-beam", {0, 0}, {150, 40}, 30},
                    {"weapons/laser-flash", {-58, -34}, {60, 60}}};
        case 7:
            return {{"weapons/laser-beam", {0, 0}, {200, 40}, 30},
                    {"weapons/laser-end", {80, 48}, {56, 56}},
                    {"weapons/laser-flash", {-78, -46}, {60, 60}}};
        case 8:
            return {{"weapons/laser-freeze-beam", {0, 0}, {160, 42}, 30},
                    {"effects/frost-crystal", {54, 40}, {60, 60}, 0, frost},
                    {"weapons/laser-freeze-flash", {-58, -34}, {60, 60}}};
        case 9:
            return {{"weapons/dynamite", {0, 0}, {110, 110}, -25}};
        case 10:
            return {{"weapons/hang-box", {0, -14}, {110, 90}},
                    {"weapons/dynamite-little", {-34, 44}, {60, 60}, -30},
                    {"weapons/dynamite-little", {34, 48}, {60, 60}, 30}};
        case 11:
            return {{"weapons/dynamite-big", {-20, 0}, {100, 100}, -25},
                    {"weapons/dynamite-little", {46, 34}, {56, 56}, 30},
                    {"weapons/dynamite-little", {44, -38}, {56, 56}, 70}};
        case 12:
            return {{"weapons/grenade", {0, 0}, {96, 96}}};
        case 13:
            return {{"weapons/grenade", {-40, -14}, {80, 80}, -15},
                    {"weapons/grenade-round", {36, -20}, {70, 70}, 20},
                    {"weapons/grenade", {0, 40}, {70, 70}, 35}};
        case 14:
            return {{"effects/flame", {20, 36}, {80, 100}, 0, Color::hex("#9dff7aff")},
                    {"weapons/grenade-wild", {0, -8}, {100, 100}}};
        // A bus without pictures gets an empty list, which leaves an empty group and no error.
        default:
            return {};
    }
}

RectTransform& alterationPicture(Scene& s, SceneObject& parent, const std::string& name, int bus,
                                 int alteration, float scale) {
    RectTransform& g = menuui::group(s, parent, name, {0.5f, 0.5f}, {}, {160, 160});
    g.setPivot({0.5f, 0.5f});
    int i = 0;
    for (const Piece& p : alterationPieces(bus, alteration)) {
        // The scale goes into place and size of each piece, not into the group, so the group stays
        // 160 by 160 at scale 1. At 1.3 a piece of 110 becomes 143; its rotation is unchanged.
        UiImage& image = picture(s, g.object(), "Piece" + std::to_string(i++), p.sprite,
                                 p.at * scale, p.size * scale, p.rotation);
        image.color = p.tint;
    }
    return g;
}

// ---- the bus models -------------------------------------------------------------

// Each bus hangs from its parachute, swaying slowly. The model's fourth child
// holds the weapon parts drawn over the body ("Launchers"; bus 4's blasters
// are shown larger on the upgrade page).
SceneObject& busModel(Scene& s, int bus) {
    // Glow, Picture, Front and Weapon are made in this order. Front stays empty here but still
    // counts: without it Weapon would no longer be the fourth child.
    SceneObject& holder = s.create("MenuBusModel" + std::to_string(bus));
    auto& rt = holder.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setSizeDelta({10, 10});
    constexpr float kUnit = 92;
    const std::string layout = "bus-" + std::to_string(bus);
    UiImage& glow = picture(s, holder, "Glow", "effects/glow", {0, -40}, {420, 300});
    glow.color = Color{1, 0.95f, 0.7f, 0.35f};
    std::vector<std::string> skip = {"Dent", "Crack"};
    // The blasters of bus 4 are left out of the body and drawn again under Weapon from the same
    // layout. Both pictures use the same offset and unit, so the parts meet exactly where the
    // layout has them.
    if (bus == 4) skip.push_back("Blaster");
    menuui::pictureOf(s, holder, layout, "Picture", {0, -50}, kUnit, skip);
    menuui::group(s, holder, "Front", {0.5f, 0.5f}, {}, {10, 10});
    RectTransform& weapon = menuui::group(s, holder, "Weapon", {0.5f, 0.5f}, {}, {10, 10});
    RectTransform& launchers =
        bus == 4 ? menuui::pictureOf(s, weapon.object(), layout, "Launchers", {0, -50}, kUnit,
                                     {"Dent", "Crack"}, {"Blaster"})
                 : menuui::group(s, weapon.object(), "Launchers", {0.5f, 0.5f}, {}, {10, 10});
    if (bus == 4) {
        // The muzzles glow: with the two mounts and two barrels, six parts.
        std::vector<SceneObject*> barrels;
        // The barrels are the children whose names start with "Blaster" and do not contain
        // "Mount". They are collected before the glows join the same parent.
        for (SceneObject* c : launchers.object().children())
            if (c->name.rfind("Blaster", 0) == 0 && c->name.find("Mount") == std::string::npos)
                barrels.push_back(c);
        // Two glows are made whatever the layout holds, which keeps the number of added parts
        // fixed. Without a barrel to sit on, a glow lands at (30, 8).
        for (size_t i = 0; i < 2; ++i) {
            Vec2 at =
                i < barrels.size() ? barrels[i]->get<RectTransform>()->anchoredPosition() : Vec2{};
            UiImage& g = picture(s, launchers.object(), "MuzzleGlow" + std::to_string(i + 1),
                                 "effects/glow", at + Vec2{30, 8}, {56, 56});
            g.color = Color{0.21f, 0.88f, 1, 0.7f};
        }
    }
    auto& clips = holder.add<ClipPlayer>();
    // The first and last keys are equal, so the six second loop closes without a jump. The bus
    // bobs twice for each swing to and fro: at 1.5 s it is upright and 8 up, at 3 s fully turned
    // and down again. The clip writes the holder's own y, so an offset for the model belongs on
    // its parent.
    auto sway = std::make_shared<AnimationClip>("Turn", 6.f, true);
    sway->curve("", P::RotationZ, {{0, -3}, {3, 3}, {6, -3}}, I::Smooth);
    sway->curve("", P::PositionY, {{0, 0}, {1.5f, 8}, {3, 0}, {4.5f, 8}, {6, 0}}, I::Smooth);
    clips.addClip(sway);
    return holder;
}

// ---- the carousel's panels -------------------------------------------------------

RectTransform& shopPanel(Scene& s, const std::string& name, const std::string& title) {
    // All carousel panels take their size from the same layout part, so chests and buses are
    // equally large.
    Part p = menuui::MenuLayout::shared().part("BusPage");
    SceneObject& root = s.create(name);
    auto& rt = root.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setSizeDelta(p.size);
    RectTransform& back = UiBuilder::stretched(s, root, "Back");
    back.object().tag = "back";
    auto& image = back.object().add<UiImage>();
    image.setSprite("ui/panel");
    image.type = UiImage::Type::Sliced;
    image.raycastTarget = false;
    // The pop sits on the back alone. Name and buttons are its siblings, so they keep their size
    // while the back shrinks from 1.06 to 1.
    auto& clips = back.object().add<ClipPlayer>();
    clips.playAutomatically = false;
    clips.addClip(menuui::popClip("Chosen", 1.06f, 1, 0.35f));
    menuui::label(s, root, "Name", title, 66, {0.5f, 1}, {0, -56}, {800, 90});
    return rt;
}

// Both chests share this builder. `vip` picks the words, pictures and colours, and the saved
// counter that the button works with.
SceneObject& buildChestPanel(Scene& s, bool vip) {
    RectTransform& rt =
        shopPanel(s, vip ? "VipChest" : "OrdinaryChest", vip ? "VIP CHEST" : "CHEST");
    SceneObject& o = rt.object();
    UiImage& glow = picture(s, o, "Glow", "effects/glow", {0, 50}, {460, 340});
    glow.color = vip ? Color{0.8f, 0.5f, 1, 0.45f} : Color{1, 0.85f, 0.4f, 0.4f};
    UiImage& chest =
        picture(s, o, "Chest", vip ? "ui/chest-vip" : "ui/chest-ordinary", {0, 50}, {300, 240});
    {
        auto& clips = chest.object().add<ClipPlayer>();
        // The chest rests for 2.4 of the 3 seconds and rocks in the last 0.6. It starts and ends
        // at 0, so the loop does not jump.
        auto idle = std::make_shared<AnimationClip>("Wobble", 3.f, true);
        idle->curve("", P::RotationZ,
                    {{0, 0}, {2.4f, 0}, {2.55f, -4}, {2.7f, 4}, {2.85f, -2}, {3, 0}}, I::Smooth);
        clips.addClip(idle);
    }
    Text& description = menuui::label(s, o, "Description", "", 46, {0.5f, 0}, {0, 190}, {800, 70});
    description.color = Color::hex("#ffe08aff");

    Button& b = plainButton(s, o, "BuyChest", vip ? "VipChest" : "OrdinaryChest", "ui/button",
                            {0, -248}, {440, 124});
    b.object().tag = "BuyChest";
    // Puts the button level with those of the bus page, at y -228; this replaces the position
    // given when it was made.
    b.object().get<RectTransform>()->setAnchoredPosition({0, -228});
    SceneObject& button = b.object();
    // Children: the caption with stock, the caption without, the advert offer.
    Text& open = label(s, button, "Open", "OPEN", 62, {0, 6}, {400, 100});
    Text& none = label(s, button, "Earn", vip ? "3 STARS ON NEW FOES" : "MORE SOON", vip ? 34 : 44,
                       {0, 6}, {410, 100});
    RectTransform& ad = menuui::group(s, button, "Advert", {0.5f, 0.5f}, {0, 0}, {440, 124});
    ad.setPivot({0.5f, 0.5f});
    // The offer is a button of its own on the dark face.
    UiImage& face =
        colourRect(s, ad.object(), "Face", Color::white(), {0.5f, 0.5f}, {}, {440, 124});
    face.setSprite("ui/button");
    face.type = UiImage::Type::Sliced;
    label(s, ad.object(), "Free", "FREE: WATCH AD", 44, {0, 6}, {400, 90});
    // The offer covers the whole button, 440 by 124, and would hide both captions, so it starts
    // switched off.
    ad.object().setActive(false);
    auto& chestButton = button.add<BuyChest>();
    // The name of the saved counter is what ties this button to its kind of chest.
    chestButton.ChestName = (vip ? keys::VipChestCount : keys::OrdinaryChestCount).name();
    chestButton.description = &description;
    chestButton.OpenSprite = "ui/button";
    chestButton.BuySprite = "ui/pill";
    chestButton.OpenText = &open.object();
    chestButton.BuyText = &none.object();
    return o;
}

SceneObject& buildBusPage(Scene& s) {
    // One page serves every bus, so the title is empty and no bus number appears here. The buy
    // component gets the name label and the place for the model instead.
    RectTransform& rt = shopPanel(s, "Page", "");
    SceneObject& page = rt.object();
    RectTransform& model = menuui::group(s, page, "Model", {0.5f, 0.5f}, {0, -45}, {10, 10});
    RectTransform& buttons = UiBuilder::stretched(s, page, "Buttons");
    Button& buy =
        plainButton(s, buttons.object(), "BuyButton", "", "ui/button", {-110, -228}, {440, 124});
    SceneObject& button = buy.object();
    button.tag = "BuyButton";
    Text& choose = label(s, button, "Choose", "CHOOSE", 62, {0, 6}, {400, 100});
    RectTransform* priceGroup = nullptr;
    Text& priceText = priceCaption(s, button, "Price", 58, {400, 100}, priceGroup);
    // A sibling of the button, not its child, so it can show while the button is off. Its y of
    // -222 is the button's -228 plus the 6 by which the captions sit higher, so it takes the very
    // place of CHOOSE.
    Text& selected =
        label(s, buttons.object(), "Selected", "SELECTED", 62, {-110, -222}, {440, 100});
    selected.color = kGreen;
    selected.object().setActive(false);

    Button& up =
        plainButton(s, buttons.object(), "UpgradeButton", "", "ui/button", {250, -228}, {220, 124});
    up.object().tag = "UpgradeButton";
    label(s, up.object(), "Text", "UPGRADE", 34, {0, 6}, {200, 90});
    auto& upgrade = up.object().add<UpgradeButton>();

    auto& skin = button.add<BuySkin>();
    // The whole table is handed over and not a single price, because the template does not know
    // its bus.
    skin.prices = T().busPrices;
    skin.sprites_CHOOSE = "ui/button";
    skin.sprites_PRICECOINS = "ui/button-pressed";
    skin.texts_CHOOSE = &choose.object();
    skin.texts_PRICECOINS = &priceGroup->object();
    skin.priceText = &priceText;
    skin.SELECTED = &selected.object();
    skin.upgradeButton = &up.object();
    skin.busInfo.placeToSpawnModel = &model.object();
    // Relies on shopPanel() naming its title label "Name"; the result is used without a test for
    // null.
    skin.busInfo.nameOfTheBus = page.findChild("Name")->get<Text>();
    // Buy component and upgrade button point at each other, so this link can be set only after
    // both exist.
    upgrade.buySkin = &skin;
    return page;
}

// ---- the chest prizes -------------------------------------------------------------

RectTransform& prizeRoot(Scene& s, const std::string& name, Vec2 at) {
    // The common root of the prizes: centred, with a pop that plays on the root itself and so
    // scales all that a prize adds to it.
    SceneObject& o = s.create(name);
    auto& rt = o.add<RectTransform>();
    rt.setAnchor({0.5f, 0.5f});
    rt.setPivot({0.5f, 0.5f});
    rt.setSizeDelta({700, 400});
    rt.setAnchoredPosition(at);
    auto& clips = o.add<ClipPlayer>();
    // The prize stays tiny until 0.55 s, the same moment at which the title starts to grow in the
    // "ChestOpen" clip, then overshoots to 1.15 and settles at 1.
    auto pop = std::make_shared<AnimationClip>("PrizePop", 1.0f);
    // Never from 0: a text drawn at no size at all is no text.
    pop->curve("", P::ScaleX, {{0, 0.05f}, {0.55f, 0.05f}, {0.8f, 1.15f}, {1.0f, 1}}, I::Smooth);
    pop->curve("", P::ScaleY, {{0, 0.05f}, {0.55f, 0.05f}, {0.8f, 1.15f}, {1.0f, 1}}, I::Smooth);
    clips.addClip(pop);
    return rt;
}

SceneObject& coinsPrize(Scene& s) {
    RectTransform& rt = prizeRoot(s, "CoinsPrize", {0, -10});
    SceneObject& o = rt.object();
    RectTransform& pile = menuui::group(s, o, "Pile", {0.5f, 0.5f}, {0, 50}, {300, 200});
    pile.setPivot({0.5f, 0.5f});
    picture(s, pile.object(), "Coin1", "ui/icon-coin", {-80, -20}, {130, 130}, -12);
    picture(s, pile.object(), "Coin2", "ui/icon-coin", {80, -20}, {130, 130}, 12);
    // The larger middle coin is made last, so it lies in front of the two leaning ones.
    picture(s, pile.object(), "Coin3", "ui/icon-coin", {0, 30}, {160, 160});
    Text& amount = label(s, o, "Amount", "", 100, {0, -120}, {600, 120});
    amount.color = kAccent;
    return o;
}

SceneObject& upgradePrize(Scene& s, int parameter) {
    // The template for one parameter; `parameter` is an index into shop::kParameters and must be 0
    // to 3.
    RectTransform& rt = prizeRoot(
        s, "UpgradePrize" + std::string(shop::kParameters[static_cast<size_t>(parameter)]),
        {0, -10});
    SceneObject& o = rt.object();
    // Children in the order the chest reads them: the bus goes under [1], [2]
    // is the level bar's fill, [6] the amount.
    colourRect(s, o, "BarBack", Color::hex("#0b1120ff"), {0.5f, 0.5f}, {0, -140}, {528, 44});
    RectTransform& bus = menuui::group(s, o, "Bus", {0.5f, 0.5f}, {-40, 70}, {10, 10});
    bus.setPivot({0.5f, 0.5f});
    UiImage& fill = colourRect(s, o, "BarFill", kAccent, {0.5f, 0.5f}, {0, -140}, {520, 36});
    fill.type = UiImage::Type::Filled;
    fill.fillAmount = 0;
    label(s, o, "Name", std::string(shop::kParameters[static_cast<size_t>(parameter)]), 52,
          {0, -84}, {600, 64});
    // The top of the bar is level 25.
    picture(s, o, "Top", "ui/star-filled", {292, -140}, {56, 56});
    // With this label the star, the bar and the name fill the places before the amount; another
    // decoration must be added after "Amount" or it shifts the indices. The star is 56 wide at x
    // 292, so it begins at 264, just where the bar's back ends.
    label(s, o, "TopLevel", "25", 26, {292, -142}, {56, 40});
    Text& amount = label(s, o, "Amount", "", 84, {200, 60}, {220, 110});
    amount.color = kGreen;
    return o;
}

SceneObject& alterationPrize(Scene& s) {
    RectTransform& rt = prizeRoot(s, "AlterationPrize", {0, -10});
    SceneObject& o = rt.object();
    // [1] FIRST pictures, [2] SECOND pictures (one per bus), [3] the bus, [4] the name.
    UiImage& glow = picture(s, o, "Glow", "effects/glow", {-170, 20}, {300, 300});
    glow.color = Color{1, 0.9f, 0.5f, 0.5f};
    // Starts at 1, as the default alteration is no prize. Each group holds its pictures in bus
    // order, so the child's index is the bus, and all of them start hidden until one is switched
    // on.
    for (int a = 1; a <= 2; ++a) {
        RectTransform& g =
            menuui::group(s, o, a == 1 ? "First" : "Second", {0.5f, 0.5f}, {-170, 20}, {200, 200});
        g.setPivot({0.5f, 0.5f});
        for (int bus = 0; bus < shop::kBusCount; ++bus)
            alterationPicture(s, g.object(), "Bus" + std::to_string(bus), bus, a, 1.3f)
                .object()
                .setActive(false);
    }
    RectTransform& bus = menuui::group(s, o, "Bus", {0.5f, 0.5f}, {170, 40}, {10, 10});
    bus.setPivot({0.5f, 0.5f});
    Text& name = label(s, o, "Name", "", 64, {0, -150}, {700, 90});
    name.color = kAccent;
    return o;
}

// ---- the upgrade page --------------------------------------------------------------

constexpr float kAway = 3000;

// A part of the upgrade page that waits out of sight and glides in when the
// page opens (its default clip), and out by `leave`.
RectTransform& slidingPart(Scene& s, SceneObject& parent, const std::string& name,
                           const std::string& tag, Vec2 shown, Vec2 hidden,
                           const std::string& leave, Vec2 size) {
    // The part is made at its hidden place. The clips carry only a destination, so the default one
    // brings it in from wherever it is and `leave` takes it back to where it waited. Nothing plays
    // by itself; other code finds the part by its tag and starts the clip by name.
    RectTransform& rt = menuui::group(s, parent, name, {0.5f, 0.5f}, hidden, size);
    rt.setPivot({0.5f, 0.5f});
    SceneObject& o = rt.object();
    o.tag = tag;
    o.add<SlideTween>();
    auto& clips = o.add<ClipPlayer>();
    clips.playAutomatically = false;
    float slide = menuui::MenuLayout::shared().number("slideSeconds", 0.55f);
    clips.addClip(menuui::slideClip(name + "In", shown, slide));
    clips.addClip(menuui::slideClip(leave, hidden, slide));
    clips.setDefaultClip(name + "In");
    return rt;
}

// Puts the image on the object itself and not on a child, so the places of the children do not
// change.
void panelBack(Scene&, SceneObject& o) {
    auto& image = o.add<UiImage>();
    image.setSprite("ui/panel");
    image.type = UiImage::Type::Sliced;
    image.raycastTarget = false;
}

void buildParameterRow(Scene& s, SceneObject& panel, int i, float y,
                       std::vector<Ref<StatsOfParameters>>& stats) {
    // `i` picks the numbers, the name, the caption and both enum values of a row, so these lists
    // must keep one order. Around the row's y the value bar lies 14 higher and the level bar 18
    // lower: for y 160 they are at 174 and 142.
    const auto& p = T().params[static_cast<size_t>(i)];
    std::string name(shop::kParameters[static_cast<size_t>(i)]);
    static const char* const kShown[] = {"HEALTH", "SPEED", "RELOAD", "BLAST"};
    Text& title = label(s, panel, name + "Name", kShown[i], 40, {-290, y}, {200, 60});
    title.hAlign = Text::HAlign::Left;
    UiImage& value = bar(s, panel, name + "Value", {-20, y + 14}, {300, 26}, kGreen);
    auto& st = value.object().add<StatsOfParameters>();
    st.parameter = static_cast<StatsOfParameters::Parameters>(i);
    st.fillSprite = &value;
    st.MAXVALUE = p.max;
    st.INCREASEVALUE = p.increase;
    // Collected for the overall rating, which is built after the rows and reads these components.
    stats.push_back(&st);
    UiImage& levelBar = bar(s, panel, name + "Level", {-20, y - 18}, {300, 12}, kAccent);
    Text& indicator = label(s, panel, name + "Indicator", "", 34, {190, y}, {110, 50});

    // The four buttons share one object name and tag; only the control name, "Upgrade" and the
    // parameter, tells them apart.
    Button& b = plainButton(s, panel, "UpgradeParameter", "Upgrade" + name, "ui/button", {325, y},
                            {170, 84});
    b.object().tag = "UpgradeParameter";
    // The first two children are the price: hidden at the top level.
    picture(s, b.object(), "Coin", "ui/icon-coin", {-52, 4}, {44, 44});
    Text& price = label(s, b.object(), "Price", "", 38, {18, 4}, {110, 60});
    // Has the place and size of the button and is a child of the panel, so it can stand in for the
    // button when that is hidden.
    Text& maxed = label(s, panel, name + "Maxed", "MAX", 44, {325, y}, {170, 84});
    maxed.color = kGreen;
    maxed.object().setActive(false);
    auto& up = b.object().add<UpgradeParameter>();
    up.parameter = static_cast<UpgradeParameter::Parameters>(i);
    up.difference = p.difference;
    up.fillSprite = &levelBar;
    up.indicator = &indicator;
    up.value = &price;
    up.MAXEDOUT = &maxed.object();
}

void buildAlterationCard(Scene& s, SceneObject& parent, int alteration, float x) {
    static const char* const kNames[] = {"DEFAULT", "FIRST", "SECOND"};
    RectTransform& card = menuui::group(s, parent, std::string("Alteration") + kNames[alteration],
                                        {0.5f, 0.5f}, {x, 0}, {430, 230});
    card.setPivot({0.5f, 0.5f});
    panelBack(s, card.object());
    RectTransform& pics =
        menuui::group(s, card.object(), "Pictures", {0.5f, 0.5f}, {-112, 0}, {170, 170});
    pics.setPivot({0.5f, 0.5f});
    // The pictures of all buses lie on the same spot. They are handed over in bus order, so the
    // index in this array is the number of the bus.
    std::array<ObjectRef, shop::kBusCount> sprites;
    for (int bus = 0; bus < shop::kBusCount; ++bus)
        sprites[static_cast<size_t>(bus)] =
            &alterationPicture(s, pics.object(), "Bus" + std::to_string(bus), bus, alteration, 1)
                 .object();
    Text& name = label(s, card.object(), "Name", "", 36, {84, 58}, {240, 60});
    Button& b = plainButton(s, card.object(), "BuyAlt", "", "ui/button", {84, -40}, {230, 96});
    b.object().tag = "BuyAlt";
    Text& choose = label(s, b.object(), "Choose", "CHOOSE", 44, {0, 4}, {210, 80});
    RectTransform* priceGroup = nullptr;
    Text& price = priceCaption(s, b.object(), "Price", 40, {210, 80}, priceGroup);
    Text& selected = label(s, card.object(), "Selected", "SELECTED", 44, {84, -36}, {230, 90});
    selected.color = kGreen;
    selected.object().setActive(false);
    auto& alt = b.object().add<BuyAlteration>();
    // The default alteration is free for every bus. The others are shifted by one into the table:
    // with the built-in numbers, alteration 2 of bus 2 reads entry [2][1] and costs 1100.
    for (int bus = 0; bus < shop::kBusCount; ++bus)
        alt.prices[static_cast<size_t>(bus)] =
            alteration == 0 ? 0
                            : T().alterationPrices[static_cast<size_t>(bus)]
                                                  [static_cast<size_t>(alteration - 1)];
    alt.alteration = static_cast<BuyAlteration::Alterations>(alteration);
    alt.spriteChoose = "ui/button";
    alt.spriteBuy = "ui/button-pressed";
    alt.textChoose = &choose.object();
    alt.textBuy = &priceGroup->object();
    alt.priceText = &price;
    alt.nameOfAbility = &name;
    alt.SELECTED = &selected.object();
    alt.sprites = sprites;
}

}  // namespace

void buildUpgradePage(Scene& s, SceneObject& root) {
    // Reads the file anew for each build of the page, so changed numbers take effect without a
    // restart. This must come before the rows and cards below, which copy their values from it.
    tuningSlot() = std::make_shared<const ShopTuning>(ShopTuning::read());
    // The value bars read each bus's base values from its battle template.
    if (!BusManager::instance) {
        // Made only when no manager exists yet, so one that is already there is kept. The template
        // names are in bus order.
        SceneObject& holder = s.create("BusManager");
        holder.tag = "BusManager";
        holder.add<BusManager>().playerBuses = {"Bus0", "Bus1", "Bus2", "Bus3", "Bus4"};
    }

    RectTransform& page = UiBuilder::stretched(s, root, "UpgradePage");
    SceneObject& p = page.object();

    // Waits 700 above its place, at y 1140, and drops in. The parts below wait 3000 to the side:
    // the bus at x -3440, the statistics at 3240.
    RectTransform& header = slidingPart(s, p, "UpgradeHeader", "UpgradeBackGround", {0, 440},
                                        {0, 440 + 700}, "upgradebackgroundswipeLeft", {1000, 110});
    label(s, header.object(), "Title", "UPGRADE YOUR BUS", 76, {}, {1000, 110});

    RectTransform& point = slidingPart(s, p, "UpgradeBus", "UpgradePoint", {-440, 0},
                                       {-440 - kAway, 0}, "upgradepointBack", {480, 480});
    panelBack(s, point.object());
    Text& busName =
        menuui::label(s, point.object(), "Name", "", 58, {0.5f, 1}, {0, -48}, {440, 80});
    busName.object().tag = "UpgradeBusName";
    RectTransform& model =
        menuui::group(s, point.object(), "Model", {0.5f, 0.5f}, {0, -80}, {10, 10});
    model.setLocalScale({0.8f, 0.8f});
    model.setPivot({0.5f, 0.5f});

    RectTransform& stats = slidingPart(s, p, "UpgradeStats", "UpgradeStatistics", {240, 0},
                                       {240 + kAway, 0}, "upgradeStatsDisappear", {840, 480});
    stats.object().add<MenuPage>("Upgrade");
    panelBack(s, stats.object());
    std::vector<Ref<StatsOfParameters>> bars;
    // The rows lie at y 160, 65, -30 and -125, with the overall bar beneath them at -196.
    for (int i = 0; i < 4; ++i)
        buildParameterRow(s, stats.object(), i, 160 - 95.f * i, bars);
    Text& overall = label(s, stats.object(), "OverallName", "OVERALL", 40, {-290, -196}, {200, 60});
    overall.hAlign = Text::HAlign::Left;
    overall.color = kAccent;
    UiImage& rating = bar(s, stats.object(), "Overall", {90, -196}, {520, 34}, kAccent);
    auto& r = rating.object().add<OverallRating>();
    r.fillSprite = &rating;
    r.stats = bars;

    RectTransform& alts = slidingPart(s, p, "UpgradeAlterations", "UpgradeBack", {0, -390},
                                      {-kAway, -390}, "upgradebackswipeLeft", {1360, 240});
    // The cards stand at x -455, 0 and 455. At 430 wide they leave gaps of 25 and span 1340 of the
    // strip's 1360.
    for (int a = 0; a < 3; ++a)
        buildAlterationCard(s, alts.object(), a, -455 + 455.f * a);

    // Confetti for a bus bought.
    RectTransform& conf = UiBuilder::stretched(s, root, "Confetti");
    conf.object().tag = "Conf";
    // Two bursts mirrored about the centre, with different seeds so that the sides do not throw
    // the same pattern.
    for (int side = 0; side < 2; ++side) {
        RectTransform& at = menuui::group(s, conf.object(), side ? "ConfettiRight" : "ConfettiLeft",
                                          {0.5f, 0.5f}, {side ? 320.f : -320.f, -260}, {10, 10});
        auto& burst = at.object().add<UiParticles>();
        burst.sprite = "effects/confetti";
        burst.count = 40;
        burst.minSpeed = 500;
        burst.maxSpeed = 1100;
        burst.minSize = 16;
        burst.maxSize = 30;
        burst.lifetime = 1.6f;
        burst.seed = side ? 7u : 3u;
    }
}

// The window object stays active and only its content is switched on and off, so the closing clip
// can run on the window while it shrinks the content. Both close buttons point at the window, not
// at the content.
void buildChestWindow(Scene& s, SceneObject& root) {
    SceneObject& window = UiBuilder::stretched(s, root, "ChestOpeningWindow").object();
    window.tag = "ChestOpeningWindow";
    SceneObject& content = UiBuilder::stretched(s, window, "Content").object();
    content.add<MenuPage>("Chest", true);
    UiImage& dim = UiBuilder::stretched(s, content, "Dim").object().add<UiImage>();
    dim.color = Color{0.04f, 0.05f, 0.1f, 0.78f};
    RectTransform& card = menuui::group(s, content, "Card", {0.5f, 0.5f}, {0, 0}, {900, 660});
    card.setPivot({0.5f, 0.5f});
    panelBack(s, card.object());
    UiImage& shine = picture(s, card.object(), "Shine", "effects/glow", {0, 10}, {700, 500});
    shine.color = Color{1, 0.85f, 0.45f, 0.35f};
    Text& title = menuui::label(s, content, "Title", "", 84, {0.5f, 0.5f}, {0, 250}, {860, 110});
    title.color = kAccent;
    UiImage& chest = picture(s, content, "Chest", "ui/chest-ordinary", {0, 0}, {300, 240});
    // The alpha tracks of the clips below need this component on the chest, and likewise on the
    // dimming layer.
    chest.object().add<GraphicAlpha>();
    RectTransform& fountainAt =
        menuui::group(s, content, "Fountain", {0.5f, 0.5f}, {0, -60}, {10, 10});
    auto& fountain = fountainAt.object().add<UiParticles>();
    fountain.sprite = "ui/icon-coin";
    fountain.count = 36;
    fountain.minSpeed = 600;
    fountain.maxSpeed = 1200;
    fountain.minSize = 26;
    fountain.maxSize = 46;
    fountain.lifetime = 1.8f;
    fountain.gravity = -1400;

    // The close buttons: the corner cross and a big one under the prize.
    float unit =
        menuui::MenuLayout::shared().number("buttonScaleUnit", CloseChestWindow::kButtonScale);
    RectTransform& slot = menuui::group(s, content, "CloseSlot", {0.5f, 0.5f}, {400, 280}, {1, 1});
    slot.setPivot({0.5f, 0.5f});
    // Cancels the scale that the button itself is given: with a unit of 50 the slot is 0.02, and
    // 50 * 0.02 is 1 again. The second close button gets the same kind of slot.
    slot.setLocalScale(1 / unit);
    Button& close = plainButton(s, slot.object(), "CloseChest", "CloseChest", "ui/button-close", {},
                                {110, 110});
    close.object().add<CloseChestWindow>().window = &window;
    RectTransform& slot2 =
        menuui::group(s, content, "CollectSlot", {0.5f, 0.5f}, {0, -268}, {1, 1});
    slot2.setPivot({0.5f, 0.5f});
    slot2.setLocalScale(1 / unit);
    Button& collect =
        plainButton(s, slot2.object(), "Collect", "Collect", "ui/button", {}, {360, 110});
    label(s, collect.object(), "Text", "COLLECT", 54, {0, 6}, {330, 90});
    collect.object().add<CloseChestWindow>().window = &window;

    // The prize comes last, over the card (spawned under the controller).
    auto& controller = content.add<ChestController>();
    controller.text = &title;
    // These names must match those in registerShopTemplates() letter for letter. The upgrade names
    // are put together from shop::kParameters in both places, so they follow a change there by
    // themselves.
    controller.Coins_ = "ChestPrizeCoins";
    for (size_t i = 0; i < 4; ++i)
        controller.upgradesParameters[i] = "ChestPrizeUpgrade" + std::string(shop::kParameters[i]);
    for (int b = 0; b < shop::kBusCount; ++b)
        controller.buses[static_cast<size_t>(b)] = "MenuBusModel" + std::to_string(b);
    controller.alterations = "ChestPrizeAlteration";
    controller.fountain = &fountain;

    auto& clips = content.add<ClipPlayer>();
    auto open = std::make_shared<AnimationClip>("ChestOpen", 1.0f);
    // The closing clip leaves the content at 0.6 of its size. These single step keys set it back
    // to 1, or the next opening would show a small window.
    open->curve("", P::ScaleX, {{0, 1}}, I::Step);
    open->curve("", P::ScaleY, {{0, 1}}, I::Step);
    // 0.78 is the layer's own alpha, and the closing clip starts from it too; change the three
    // together.
    open->custom("Dim", "alpha", {{0, 0}, {0.25f, 0.78f}});
    open->curve("Card", P::ScaleX, {{0, 0.2f}, {0.3f, 0.2f}, {0.6f, 1.04f}, {0.75f, 1}}, I::Smooth);
    open->curve("Card", P::ScaleY, {{0, 0.2f}, {0.3f, 0.2f}, {0.6f, 1.04f}, {0.75f, 1}}, I::Smooth);
    // The chest shakes for half a second, then swells to 1.6 while it fades out by 0.7 s. The
    // title begins to grow at 0.55 s, so it takes over as the chest goes.
    open->curve("Chest", P::RotationZ,
                {{0, 0}, {0.1f, -9}, {0.2f, 9}, {0.3f, -9}, {0.4f, 9}, {0.5f, 0}}, I::Smooth);
    open->curve("Chest", P::ScaleX, {{0, 0.8f}, {0.5f, 1.1f}, {0.7f, 1.6f}}, I::Smooth);
    open->curve("Chest", P::ScaleY, {{0, 0.8f}, {0.5f, 1.1f}, {0.7f, 1.6f}}, I::Smooth);
    open->custom("Chest", "alpha", {{0, 1}, {0.5f, 1}, {0.7f, 0}});
    open->curve("Title", P::ScaleX, {{0, 0.05f}, {0.55f, 0.05f}, {0.75f, 1.2f}, {0.9f, 1}},
                I::Smooth);
    open->curve("Title", P::ScaleY, {{0, 0.05f}, {0.55f, 0.05f}, {0.75f, 1.2f}, {0.9f, 1}},
                I::Smooth);
    clips.addClip(open);
    clips.setDefaultClip("ChestOpen");
    dim.object().add<GraphicAlpha>();

    // A player of its own on the window, so its paths begin one level higher: "Content/Dim" here
    // is "Dim" in the opening clip.
    auto& windowClips = window.add<ClipPlayer>();
    windowClips.playAutomatically = false;
    auto shut = std::make_shared<AnimationClip>("win2", 0.3f);
    shut->curve("Content", P::ScaleX, {{0, 1}, {0.3f, 0.6f}}, I::Smooth);
    shut->curve("Content", P::ScaleY, {{0, 1}, {0.3f, 0.6f}}, I::Smooth);
    shut->custom("Content/Dim", "alpha", {{0, 0.78f}, {0.3f, 0}});
    windowClips.addClip(shut);
    // Comes last, when the content is fully built, so the scene starts with the window closed.
    content.setActive(false);
}

void registerShopTemplates(Engine& engine) {
    auto& t = engine.templates();
    t.add("ShopOrdinaryChest", [](Scene& s) -> SceneObject& { return buildChestPanel(s, false); });
    t.add("ShopVipChest", [](Scene& s) -> SceneObject& { return buildChestPanel(s, true); });
    t.add("ShopBusPage", buildBusPage);
    // The number is captured by value, since the loop variable is long gone when the template is
    // spawned. The same holds for the upgrade prizes below.
    for (int i = 0; i < shop::kBusCount; ++i)
        t.add("MenuBusModel" + std::to_string(i),
              [i](Scene& s) -> SceneObject& { return busModel(s, i); });
    t.add("ChestPrizeCoins", coinsPrize);
    for (int i = 0; i < 4; ++i)
        t.add("ChestPrizeUpgrade" + std::string(shop::kParameters[static_cast<size_t>(i)]),
              [i](Scene& s) -> SceneObject& { return upgradePrize(s, i); });
    t.add("ChestPrizeAlteration", alterationPrize);
}

// Returns a copy, so the caller's list outlives a later reading of the file. It also works before
// the upgrade page exists, as T() then reads the file itself.
std::vector<int> vipChestLevels() {
    return T().vipLevels;
}

}  // namespace pb
