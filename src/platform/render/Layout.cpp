/*
 * Turns layout JSON into a list of parts and builds scene objects from that list. Text comes in
 * through load or named, parse checks it and fills in defaults, and shared keeps the parsed result
 * for repeated use. build reads the parts without changing them, so one layout can be built many
 * times. A bad number costs only its own value, while text that is not a layout yields nullopt.
 */
#include "platform/render/Layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Scene.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

namespace fs = std::filesystem;

namespace {

// Past these a value is a typo or damage, not art: it would throw the part
// out of any view and poison the physics of whatever stands on it.
constexpr float kMostPlace = 10000;  // x, y: world units (canvas pixels on screens)
constexpr float kMostScale = 1000;   // sx, sy
constexpr float kMostTurn = 36000;   // rot, degrees
constexpr float kMostOrder = 32767;  // order

}  // namespace

std::optional<Layout> Layout::load(const std::string& path) {
    AssetText text = readAsset(path);
    if (!text) {
        Log::error("The layout " + path + " is missing");
        return std::nullopt;
    }
    return parse(*text.bytes, path);
}

std::optional<Layout> Layout::parse(std::string_view text, const std::string& path) {
    // The false turns exceptions off, so malformed text comes back as a discarded value, which the
    // next line tests first.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("parts") || !j["parts"].is_array()) {
        Log::error("The layout " + path + " cannot be read (it needs {\"parts\": [...]})");
        return std::nullopt;
    }
    Layout l;
    l.name_ = fs::path(path).stem().string();
    l.forScreen_ = j.contains("canvas");
    std::string partName;
    // A missing or non-numeric value takes the default silently; one past the limit is logged
    // first. The test is made in double, before narrowing to float: x = 10000 is kept, x = 10001
    // becomes 0 and sx = 5000 becomes 1.
    auto num = [&](const nlohmann::json& o, const char* k, float d, float most) {
        if (!o.contains(k) || !o[k].is_number()) return d;
        double v = o[k].get<double>();
        if (std::isfinite(v) && std::abs(v) <= most) return static_cast<float>(v);
        Log::error("The layout " + path + ": part " + partName + ": \"" + k + "\" is " +
                   o[k].dump() + ", beyond " + numberText(most) + "; using " + numberText(d));
        return d;
    };
    auto str = [](const nlohmann::json& o, const char* k, const std::string& d) {
        return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : d;
    };
    for (const auto& p : j["parts"]) {
        if (!p.is_object() || !p.contains("name")) {
            Log::error("A part without a name in the layout " + path);
            continue;
        }
        Part part;
        // Set before the numbers are read, because num puts partName in its error lines. A name
        // that is not a string becomes an empty one and the part is kept.
        part.name = partName = str(p, "name", "");
        part.sprite = str(p, "sprite", "");
        part.position = {num(p, "x", 0, kMostPlace), num(p, "y", 0, kMostPlace)};
        part.rotation = num(p, "rot", 0, kMostTurn);
        part.scale = {num(p, "sx", 1, kMostScale), num(p, "sy", 1, kMostScale)};
        part.layer = str(p, "layer", "Default");
        // The cast drops the fraction, so 2.7 becomes 2.
        part.order = static_cast<int>(num(p, "order", 0, kMostOrder));
        if (p.contains("color") && p["color"].is_string())
            part.color = Color::hex(p["color"].get<std::string>());
        part.parent = str(p, "parent", "");
        // Only a literal false switches the part off; a missing key, 0 or the string "false"
        // leaves it on.
        part.active =
            !(p.contains("active") && p["active"].is_boolean() && !p["active"].get<bool>());
        l.parts_.push_back(std::move(part));
    }
    return l;
}

std::optional<Layout> Layout::named(const std::string& name) {
    return load("data/layouts/" + name + ".json");
}

// Failed reads are cached as nullopt too, so a missing file is not read and logged again on each
// call. A map keeps its entries in place when others are added, so a returned pointer holds until
// a call that finds a new generation clears the cache.
const Layout* Layout::shared(const std::string& name) {
    // Parsed files only, so they may outlive an engine; a test that serves
    // other bytes for an asset moves the generation and the copies go.
    static std::map<std::string, std::optional<Layout>, std::less<>> cache;
    static uint64_t generation = assetGeneration();
    if (generation != assetGeneration()) {
        cache.clear();
        generation = assetGeneration();
    }
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, named(name)).first;
    return it->second ? &*it->second : nullptr;
}

std::vector<std::string> Layout::available() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(assetPath("data/layouts"), ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

SceneObject& Layout::build(Scene& scene, SceneObject* parent) const {
    SceneObject& root = scene.create(name_, parent);
    std::map<std::string, SceneObject*, std::less<>> byName;
    // Runs parallel to parts_, so the later passes find a part's object by index even when names
    // repeat.
    std::vector<SceneObject*> made;
    for (const Part& p : parts_) {
        SceneObject& o = scene.create(p.name, &root);
        o.transform().setLocalPosition({p.position.x, p.position.y, 0});
        o.transform().setLocalEuler({0, 0, p.rotation});
        o.transform().setLocalScale({p.scale.x, p.scale.y, 1});
        if (!p.sprite.empty()) {
            auto& sr = o.add<SpriteRenderer>(p.sprite, p.color);
            sr.setSortingLayer(p.layer);
            sr.setOrderInLayer(p.order);
        }
        // emplace keeps the first entry, so with duplicate names children attach to the earliest
        // part.
        byName.emplace(p.name, &o);
        made.push_back(&o);
    }
    // Parents may come after their children in the file.
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        if (p.parent.empty()) continue;
        auto it = byName.find(p.parent);
        // A part naming itself as parent is treated like an unknown parent: it is logged and stays
        // under the root.
        if (it == byName.end() || it->second == made[i]) {
            Log::error("The layout " + name_ + " has no part " + p.parent + " (parent of " +
                       p.name + ")");
            continue;
        }
        made[i]->setParent(it->second, false);
    }
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!parts_[i].active) made[i]->setActive(false);
    return root;
}

}  // namespace pb
