#include "content/DeathmatchData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

using json = nlohmann::json;
using Kinds = LevelOrganizer::LevelInfo;

// Reads values out of one file; the first problem is reported, the rest are
// quiet, so a damaged file costs one line.
struct Reader {
    std::string file;
    bool reported = false;

    void bad(const std::string& key, const std::string& what) {
        if (reported) return;
        reported = true;
        Log::error(file + ": " + key + ": " + what);
    }
    float number(const json& j, const char* key, float fallback, float min, float max) {
        if (!j.is_object() || !j.contains(key)) {
            bad(key, "missing; using the standard value");
            return fallback;
        }
        const json& v = j[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
            v.get<double>() > max) {
            bad(key, "not a number from " + std::to_string(min) + " to " + std::to_string(max) +
                         "; using the standard value");
            return fallback;
        }
        return v.get<float>();
    }
    int whole(const json& j, const char* key, int fallback, int min, int max) {
        float f = number(j, key, static_cast<float>(fallback), static_cast<float>(min),
                         static_cast<float>(max));
        return static_cast<int>(std::lround(f));
    }
    std::string text(const json& j, const char* key, const std::string& fallback) {
        if (j.is_object() && j.contains(key) && j[key].is_string())
            return j[key].get<std::string>();
        bad(key, "missing or not a text; using \"" + fallback + "\"");
        return fallback;
    }
    Vec2 point(const json& j, const char* key, Vec2 fallback) {
        if (j.is_object() && j.contains(key) && j[key].is_array() && j[key].size() == 2 &&
            j[key][0].is_number() && j[key][1].is_number()) {
            Vec2 v{j[key][0].get<float>(), j[key][1].get<float>()};
            if (std::isfinite(v.x) && std::isfinite(v.y) && std::abs(v.x) < 1000 &&
                std::abs(v.y) < 1000)
                return v;
        }
        bad(key, "not a point [x, y]; using the standard one");
        return fallback;
    }
    const json& list(const json& j, const char* key) {
        static const json empty = json::array();
        if (j.is_object() && j.contains(key) && j[key].is_array()) return j[key];
        bad(key, "missing or not a list; using none");
        return empty;
    }
};

json parse(const std::string& text, Reader& r) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.bad("(file)", "not a JSON object; using the standard values and no tables");
        return json::object();
    }
    return j;
}

std::string readFile(const std::string& asset, Reader& r) {
    std::ifstream in(assetPath(asset), std::ios::binary);
    if (!in) {
        r.bad("(file)", "cannot be read; using the standard values and no tables");
        return "{}";
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int kindNamed(const std::string& name) {
    for (int k = 0; k < Kinds::All; ++k)
        if (Kinds::nameOf(k) == name) return k;
    return -1;
}

bool tierNamed(const std::string& name, DeathmatchSpawner::Tier& tier) {
    using T = DeathmatchSpawner::Tier;
    if (name == "easy")
        tier = T::Easy;
    else if (name == "medium")
        tier = T::Medium;
    else if (name == "hard")
        tier = T::Hard;
    else
        return false;
    return true;
}

}  // namespace

namespace {

DeathmatchData readDeathmatch(const json& j, Reader& r) {
    DeathmatchData d;
    auto& s = d.spawner;
    for (const json& k : r.list(j, "kinds")) {
        DeathmatchSpawner::Rules::KindRule rule;
        rule.kind = kindNamed(k.is_object() ? k.value("kind", "") : "");
        std::string tier = k.is_object() && k.contains("tier") && k["tier"].is_string()
                               ? k["tier"].get<std::string>()
                               : "";
        if (rule.kind < 0 || !tierNamed(tier, rule.tier)) {
            r.bad("kinds", "an entry without a known kind and tier; left out");
            continue;
        }
        rule.unlockedAt = r.whole(k, "unlockedAt", 1, 0, 1000);
        s.kinds.push_back(rule);
    }
    for (const json& w : r.list(j, "waveLengths")) {
        if (w.is_number() && std::isfinite(w.get<double>()) && w.get<double>() > 0 &&
            w.get<double>() < 3600)
            s.waveLengths.push_back(w.get<float>());
        else
            r.bad("waveLengths", "a length that is not a number of seconds; left out");
    }
    std::vector<std::string> names;
    for (const json& p : r.list(j, "patterns")) {
        DeathmatchSpawner::Rules::Pattern pattern;
        if (!p.is_object()) {
            r.bad("patterns", "an entry that is not an object; left out");
            continue;
        }
        names.push_back(r.text(p, "name", ""));
        pattern.log = r.text(p, "log", "");
        pattern.close = r.text(p, "points", "edge") == "close";
        pattern.group = p.contains("group") && p["group"].is_boolean() && p["group"].get<bool>();
        pattern.fromWave = r.whole(p, "fromWave", 1, 1, 1000);
        for (const json& row : r.list(p, "rows")) {
            DeathmatchSpawner::Rules::Row out;
            out.delay = r.number(row, "delay", 1, 0, 60);
            if (row.is_object() && row.contains("pick") && row["pick"].is_object())
                for (const auto& [tierName, weight] : row["pick"].items()) {
                    DeathmatchSpawner::Rules::Pick pick;
                    if (!tierNamed(tierName, pick.tier) || !weight.is_number_integer() ||
                        weight.get<int>() < 0 || weight.get<int>() > 1000) {
                        r.bad("patterns.rows.pick", "not a tier with a whole weight; left out");
                        continue;
                    }
                    pick.weight = weight.get<int>();
                    out.picks.push_back(pick);
                }
            if (out.picks.empty()) r.bad("patterns.rows", "a row without picks spawns nothing");
            pattern.rows.push_back(out);
        }
        s.patterns.push_back(pattern);
    }
    for (const json& draw : r.list(j, "draws")) {
        std::vector<int> order;
        if (draw.is_array())
            for (const json& name : draw) {
                auto it = std::find(names.begin(), names.end(),
                                    name.is_string() ? name.get<std::string>() : "");
                if (it == names.end()) {
                    r.bad("draws", "a pattern that is not listed; left out");
                    continue;
                }
                order.push_back(static_cast<int>(it - names.begin()));
            }
        s.draws.push_back(order);
    }
    for (const json& g : r.list(j, "groupGaps")) {
        if (g.is_number() && std::isfinite(g.get<double>()) && g.get<double>() >= 0 &&
            g.get<double>() <= 60)
            s.groupGaps.push_back(g.get<float>());
        else
            r.bad("groupGaps", "a gap that is not a number of seconds; left out");
    }
    s.drawOrderBand = r.whole(j, "drawOrderBand", 300, 0, 100000);

    auto& w = d.waves;
    w.timerWrap = r.number(j, "timerWrap", 60, 0, 3600);
    json rhythm = j.contains("rhythm") ? j["rhythm"] : json::object();
    w.firstTick = r.number(rhythm, "first", 0.05f, 0, 60);
    w.tickMin = r.number(rhythm, "min", 3.5f, 0.01f, 60);
    w.tickMax = r.number(rhythm, "max", 4, w.tickMin, 60);
    w.pauseAfterWave = r.number(j, "pauseAfterWave", 3, 0, 60);
    w.healAfterWave = r.number(j, "healAfterWave", 0.1f, 0, 1);
    w.experiencePerWave = r.whole(j, "experiencePerWave", 20, 0, 100000);
    for (const json& band : r.list(j, "survival")) {
        DeathmatchLevelController::Rules::Survival out;
        out.achievement = r.text(band, "achievement", "");
        out.fromWaves = r.whole(band, "fromWaves", 1000000, 0, 1000000);
        w.survival.push_back(out);
    }

    json points = j.contains("points") ? j["points"] : json::object();
    d.left = r.point(points, "left", d.left);
    d.right = r.point(points, "right", d.right);
    d.leftClose = r.point(points, "leftClose", d.leftClose);
    d.rightClose = r.point(points, "rightClose", d.rightClose);
    json templates = j.contains("templates") ? j["templates"] : json::object();
    d.appearEffect = r.text(templates, "appear", "EnemyHitDust");
    d.wipedOutEffect = r.text(templates, "wipedOut", "SchoolBoyBlood");
    return d;
}

RushData readRush(const json& j, Reader& r) {
    RushData d;
    auto& rules = d.rules;
    d.timeLimit = r.number(j, "timeLimit", 50, 0, 3600);
    rules.timerWrap = r.number(j, "timerWrap", 60, 0, 3600);
    rules.firstWait = r.number(j, "firstWait", 1, 0, 60);
    if (j.contains("gap") && j["gap"].is_array() && j["gap"].size() == 2 &&
        j["gap"][0].is_number() && j["gap"][1].is_number() && j["gap"][0].get<float>() > 0 &&
        j["gap"][0].get<float>() <= j["gap"][1].get<float>() && j["gap"][1].get<float>() <= 60) {
        rules.gapMin = j["gap"][0].get<float>();
        rules.gapMax = j["gap"][1].get<float>();
    } else {
        r.bad("gap", "not [min, max] seconds; using [3, 5]");
        rules.gapMin = 3;
        rules.gapMax = 5;
    }
    rules.specialAfter = r.whole(j, "specialAfter", 999, 0, 1000000);
    rules.leftX = r.number(j, "leftX", -20.66f, -1000, 1000);
    rules.rightX = r.number(j, "rightX", 15.77f, -1000, 1000);
    json heights = j.contains("heights") ? j["heights"] : json::object();
    static constexpr const char* kinds[] = {"EnemyStandart", "EnemyBig", "SchoolBoy",
                                            "SchoolBoyFat"};
    static constexpr float standard[] = {-4.1f, -4.1f, -3.9f, -3.9f};
    for (size_t k = 0; k < 4; ++k)
        rules.heights[k] = r.number(heights, kinds[k], standard[k], -1000, 1000);
    rules.drawOrderBand = r.whole(j, "drawOrderBand", 200, 0, 100000);
    const json& templates = r.list(j, "templates");
    for (size_t k = 0; k < d.templates.size(); ++k)
        d.templates[k] =
            k < templates.size() && templates[k].is_string() ? templates[k].get<std::string>() : "";
    d.explosion = r.text(j, "explosion", "EnemyBusExplosion");
    d.tankExplosion = r.text(j, "tankExplosion", "BusExplosion");
    return d;
}

}  // namespace

DeathmatchData parseDeathmatchData(const std::string& text, const std::string& file) {
    Reader r{file};
    json j = parse(text, r);
    return readDeathmatch(j, r);
}

RushData parseRushData(const std::string& text, const std::string& file) {
    Reader r{file};
    json j = parse(text, r);
    return readRush(j, r);
}

const DeathmatchData& deathmatchData() {
    static const DeathmatchData d = [] {
        Reader r{"data/deathmatch.json"};
        std::string text = readFile(r.file, r);
        json j = r.reported ? json::object() : parse(text, r);
        return readDeathmatch(j, r);
    }();
    return d;
}

const RushData& rushData() {
    static const RushData d = [] {
        Reader r{"data/rush.json"};
        std::string text = readFile(r.file, r);
        json j = r.reported ? json::object() : parse(text, r);
        return readRush(j, r);
    }();
    return d;
}

}  // namespace pb
