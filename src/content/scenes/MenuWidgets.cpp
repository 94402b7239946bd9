/*
 * Builds the menu's UI objects from a JSON layout and fills in defaults where the file is silent.
 * The layout is read once and shared: named parts come out as copies for placing, and loose
 * numbers are looked up by dotted path. Plain boxes, labels and buttons build on one another, each
 * creating a scene object under a given parent and returning the component the caller goes on
 * adjusting. Separately, a world layout can be redrawn as a UI picture, with its parent chains
 * flattened into one holder.
 */
#include "content/scenes/MenuWidgets.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Layout.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideTween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace pb::menuui {
namespace {

// Returns the fallback unless the key holds an array of exactly two numbers, so a malformed pair
// never reaches get, which would throw.
Vec2 v2(const nlohmann::json& j, const char* key, Vec2 d) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2 || !j[key][0].is_number() ||
        !j[key][1].is_number())
        return d;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}

// A missing key and a value of the wrong type both give the default; a number written as a string
// is not converted.
float num(const nlohmann::json& j, const char* key, float d) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : d;
}

std::string str(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

}  // namespace

// The static local is built on the first call and stays for the life of the process, so later
// edits to the file do not show until a restart. References to it stay valid.
const MenuLayout& MenuLayout::shared() {
    static const MenuLayout layout = [] {
        MenuLayout l;
        auto path = assetPath("data/layouts/menu.json");
        std::ifstream in(path);
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // check turns into a logged error and a layout without parts.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!in || doc.is_discarded() || !doc.is_object()) {
            Log::error("Cannot read the menu layout " + path + "; the menus use their defaults");
            return l;
        }
        // The whole document is kept beside the parsed parts because number() walks it directly.
        l.doc_ = doc;
        if (doc.contains("parts") && doc["parts"].is_array())
            for (const auto& j : doc["parts"]) {
                if (!j.is_object()) continue;
                Part p;
                p.name = str(j, "name");
                p.sprite = str(j, "sprite");
                p.text = str(j, "text");
                p.anchor = v2(j, "anchor", p.anchor);
                // The pivot defaults to the anchor just read, so the anchor must be parsed first.
                // A part with anchor [0, 1] and no pivot gets pivot (0, 1).
                p.pivot = v2(j, "pivot", p.anchor);
                p.position = {num(j, "x", 0), num(j, "y", 0)};
                p.size = v2(j, "size", p.size);
                p.font = num(j, "font", p.font);
                p.hiddenY = num(j, "hiddenY", 0);
                // Parts are keyed by name, so a later entry with the same name replaces the
                // earlier one.
                l.parts_[p.name] = p;
            }
        return l;
    }();
    return layout;
}

// An unknown name yields a default Part carrying that name, so callers can place it without
// checking. The result is a copy; changing it leaves the shared layout alone.
Part MenuLayout::part(const std::string& name) const {
    auto it = parts_.find(name);
    if (it != parts_.end()) return it->second;
    Part p;
    p.name = name;
    return p;
}

// Walks one object level per dot: "shop.gap" looks up "shop", then "gap" inside it. A missing key,
// a step into something that is not an object (arrays included) or a final value that is not a
// number gives the fallback.
float MenuLayout::number(const std::string& path, float fallback) const {
    const nlohmann::json* j = &doc_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!j->is_object() || !j->contains(key)) return fallback;
        j = &(*j)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return j->is_number() ? j->get<float>() : fallback;
}

// The pivot equals the anchor, so position is an inset from the matching point of the parent: with
// anchor (1, 1) and x = -20, the right edge sits 20 units inside the parent's right edge.
RectTransform& group(Scene& s, SceneObject& parent, const std::string& name, Vec2 anchor,
                     Vec2 position, Vec2 size) {
    SceneObject& o = s.create(name, &parent);
    auto& rt = o.add<RectTransform>();
    rt.setAnchor(anchor);
    rt.setPivot(anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return rt;
}

// An empty name means the part's own name. A part without a sprite becomes a bare rectangle with
// no image, which button() relies on to decide whether it needs a pad.
RectTransform& place(Scene& s, SceneObject& parent, const Part& p, const std::string& name) {
    SceneObject& o = s.create(name.empty() ? p.name : name, &parent);
    auto& rt = o.add<RectTransform>();
    rt.setAnchor(p.anchor);
    rt.setPivot(p.pivot);
    rt.setSizeDelta(p.size);
    rt.setAnchoredPosition(p.position);
    if (!p.sprite.empty()) {
        auto& image = o.add<UiImage>();
        image.setSprite(p.sprite);
        if (p.sprite == "ui/button" || p.sprite == "ui/panel" || p.sprite == "ui/pill")
            image.type = UiImage::Type::Sliced;
        // The pill's ends are its whole height: they grow with it.
        if (p.sprite == "ui/pill") image.sliceScale = p.size.y / 64;
    }
    return rt;
}

Text& label(Scene& s, SceneObject& parent, const std::string& name, const std::string& text,
            float font, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& rt = group(s, parent, name, anchor, position, size);
    Text& t = rt.object().add<Text>();
    t.text = text;
    t.fontSize = font;
    t.face = Text::Face::Bold;
    t.effect = Text::Effect::Outline;
    t.effectColor = Color::hex("#1f2a44ff");
    t.effectDistance = {3, -3};
    t.hAlign = Text::HAlign::Center;
    t.vAlign = Text::VAlign::Middle;
    t.wrap = false;
    // Text does not catch touches, so a caption leaves them to the button beneath it.
    t.raycastTarget = false;
    return t;
}

// Each release clip starts at the scale where its press clip ends (0.92 for PLAY, 0.88 for Side),
// then overshoots and settles at 1. Change such a pair together, or the button jumps when let go.
void addPressClips(ClipPlayer& clips) {
    using P = AnimationClip::Property;
    using I = AnimationClip::Interpolation;
    auto squeeze = [](const char* name, std::vector<AnimationClip::Key> keys) {
        auto c = std::make_shared<AnimationClip>(name);
        c->curve("", P::ScaleX, keys, I::Smooth);
        c->curve("", P::ScaleY, keys, I::Smooth);
        return c;
    };
    clips.addClip(squeeze("PLAYpress", {{0, 1}, {0.08f, 0.92f}}));
    clips.addClip(squeeze("PLAYrelease", {{0, 0.92f}, {0.1f, 1.08f}, {0.22f, 1}}));
    clips.addClip(squeeze("SideDOWN", {{0, 1}, {0.08f, 0.88f}}));
    clips.addClip(squeeze("SideUP", {{0, 0.88f}, {0.12f, 1.06f}, {0.24f, 1}}));
    // Without this the player could run a press clip as soon as the button appears, rather than
    // waiting for a touch.
    clips.playAutomatically = false;
}

std::shared_ptr<AnimationClip> slideClip(const std::string& name, Vec2 to, float seconds) {
    return SlideTween::clip(name, to, seconds);
}

std::shared_ptr<AnimationClip> popClip(const std::string& name, float from, float to,
                                       float seconds) {
    using P = AnimationClip::Property;
    using I = AnimationClip::Interpolation;
    auto c = std::make_shared<AnimationClip>(name, seconds);
    std::vector<AnimationClip::Key> keys = {{0, from}, {seconds, to}};
    c->curve("", P::ScaleX, keys, I::Smooth);
    c->curve("", P::ScaleY, keys, I::Smooth);
    return c;
}

// Builds on place(), then makes sure there is an image to touch, a caption where wanted, and the
// press clips on the same object as the Button.
Button& button(Scene& s, SceneObject& parent, const Part& p, const std::string& control,
               const std::string& objectName) {
    RectTransform& rt = place(s, parent, p, objectName);
    SceneObject& o = rt.object();
    if (!o.get<UiImage>()) {
        // An invisible pad still takes touches.
        auto& pad = o.add<UiImage>();
        pad.color = Color{1, 1, 1, 0};
    }
    // A "ui/button" part gets its "Text" child even when the text is empty, so a caption can be
    // filled in later.
    if (!p.text.empty() || p.sprite == "ui/button") {
        Text& caption =
            label(s, o, "Text", p.text, p.font, {0.5f, 0.5f}, {0, 6}, p.size - Vec2{30, 20});
        caption.object().get<RectTransform>()->stretchToParent();
        // The offset is set again after stretching, so the caption keeps its lift of 6 whatever
        // stretching does to the position.
        caption.object().get<RectTransform>()->setAnchoredPosition({0, 6});
    }
    Button& b = o.add<Button>();
    b.control = control;
    addPressClips(o.add<ClipPlayer>());
    return b;
}

// Layout positions and sprite sizes are multiplied by unit to reach UI size. Without the layout or
// a render system the holder comes back empty, so callers always have an object to work with.
RectTransform& pictureOf(Scene& s, SceneObject& parent, const std::string& layoutName,
                         const std::string& name, Vec2 position, float unit,
                         const std::vector<std::string>& skip,
                         const std::vector<std::string>& only) {
    RectTransform& holder = group(s, parent, name, {0.5f, 0.5f}, position, {10, 10});
    const Layout* layout = Layout::shared(layoutName);
    RenderSystem* render = Engine::exists() ? Engine::current().system<RenderSystem>() : nullptr;
    if (!layout || !render) return holder;
    const Atlas& atlas = render->atlas();
    struct Placed {
        Vec2 position;
        float rotation;
        Vec2 scale;
    };
    std::map<std::string, Placed> placed;
    // Parts may name parents that come later; resolve each through its chain.
    std::function<Placed(const Layout::Part&, int)> resolve = [&](const Layout::Part& p,
                                                                  int depth) -> Placed {
        if (auto it = placed.find(p.name); it != placed.end()) return it->second;
        Placed own{p.position, p.rotation, p.scale};
        // The depth limit ends the recursion if parents form a loop.
        if (!p.parent.empty() && depth < 16)
            for (const auto& q : layout->parts())
                if (q.name == p.parent) {
                    Placed up = resolve(q, depth + 1);
                    // The child's offset is scaled, then turned, then added to the parent's
                    // position. A child at (3, 0) under an unrotated parent at (10, 0) with scale
                    // 2 lands at (16, 0).
                    own.position = up.position + rotate({own.position.x * up.scale.x,
                                                         own.position.y * up.scale.y},
                                                        up.rotation);
                    own.rotation += up.rotation;
                    own.scale = {own.scale.x * up.scale.x, own.scale.y * up.scale.y};
                    break;
                }
        placed[p.name] = own;
        return own;
    };
    const auto& layers = SortingLayers::names();
    auto layerIndex = [&](const std::string& l) {
        auto it = std::find(layers.begin(), layers.end(), l);
        // A layer missing from the list sorts with the first one.
        return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
    };
    // A part is dropped when its own name or an ancestor's contains one of the skip words, so
    // naming a parent removes its whole branch.
    auto skipped = [&](const Layout::Part& p) {
        const Layout::Part* at = &p;
        for (int depth = 0; at && depth < 16; ++depth) {
            for (const std::string& word : skip)
                if (at->name.find(word) != std::string::npos) return true;
            const Layout::Part* up = nullptr;
            if (!at->parent.empty())
                for (const auto& q : layout->parts())
                    if (q.name == at->parent) {
                        up = &q;
                        break;
                    }
            at = up;
        }
        return false;
    };
    // Unlike skip, this looks at the part's own name alone: naming a parent does not bring in its
    // children. An empty list keeps everything.
    auto kept = [&](const Layout::Part& p) {
        if (only.empty()) return true;
        for (const std::string& word : only)
            if (p.name.find(word) != std::string::npos) return true;
        return false;
    };
    std::vector<const Layout::Part*> order;
    for (const auto& p : layout->parts())
        if (!p.sprite.empty() && p.active && !skipped(p) && kept(p)) order.push_back(&p);
    // Layer decides first, then order within it; the stable sort leaves ties in layout order.
    // Objects are created in this sequence, so it also becomes their order under the holder.
    std::stable_sort(order.begin(), order.end(), [&](const Layout::Part* a, const Layout::Part* b) {
        int la = layerIndex(a->layer), lb = layerIndex(b->layer);
        return la != lb ? la < lb : a->order < b->order;
    });
    for (const Layout::Part* p : order) {
        const Sprite* sprite = atlas.find(p->sprite);
        if (!sprite) continue;
        // Parents filtered out of the picture still count here, since resolve searches the full
        // layout.
        Placed w = resolve(*p, 0);
        SceneObject& o = s.create(p->name, &holder.object());
        auto& rt = o.add<RectTransform>();
        rt.setAnchor({0.5f, 0.5f});
        // Using the sprite's own pivot makes the resolved position, rotation and scale apply about
        // the same point as in the layout.
        rt.setPivot(sprite->pivot);
        rt.setSizeDelta(sprite->worldSize() * unit);
        rt.setAnchoredPosition(w.position * unit);
        rt.setRotation(w.rotation);
        rt.setLocalScale(w.scale);
        auto& image = o.add<UiImage>();
        image.setSprite(p->sprite);
        image.color = p->color;
        image.raycastTarget = false;
    }
    return holder;
}

}  // namespace pb::menuui
