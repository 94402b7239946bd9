/*
 * Turns the tuning of the deathmatch run and of the rush scene into rule structures. The read and
 * parse functions differ only in where the Tuning comes from, so text given by a test meets the
 * same defaults and limits as the game's own file. Names of kinds, tiers and patterns are resolved
 * to numbers, enum values or indexes here, and those that do not resolve are reported and left
 * out.
 */
#include "content/DeathmatchData.h"

#include <algorithm>

#include "content/Tuning.h"

namespace pb {
namespace {

using Kinds = LevelOrganizer::LevelInfo;
using Tier = DeathmatchSpawner::Tier;
constexpr Tuning::Range kSeconds{0, 3600};
constexpr Tuning::Range kField{-1000, 1000};

// Tries the names of the numbers below All, so the names have one source; -1 means none matched.
int kindNamed(const std::string& name) {
    for (int k = 0; k < Kinds::All; ++k)
        if (Kinds::nameOf(k) == name) return k;
    return -1;
}

// Leaves tier untouched when it returns false, so callers must check the result before they use
// it.
bool tierNamed(const std::string& name, Tier& tier) {
    if (name == "easy")
        tier = Tier::Easy;
    else if (name == "medium")
        tier = Tier::Medium;
    else if (name == "hard")
        tier = Tier::Hard;
    else
        return false;
    return true;
}

DeathmatchData readDeathmatch(const Tuning& t) {
    DeathmatchData d;
    auto& s = d.spawner;
    for (const Tuning& k : t.at("kinds").required("no kinds").elements()) {
        DeathmatchSpawner::Rules::KindRule rule;
        rule.kind = kindNamed(k.text("kind", ""));
        // The test also fills rule.tier through tierNamed, so past this block both the kind and
        // the tier are set.
        if (rule.kind < 0 || !tierNamed(k.text("tier", ""), rule.tier)) {
            k.report("not a known kind with a tier (easy, medium, hard)", "left out");
            continue;
        }
        rule.unlockedAt = k.whole("unlockedAt", 1, 0, 1000);
        s.kinds.push_back(rule);
    }
    // A length that does not read counts as 0 and is dropped like a written 0, so waveLengths
    // holds positive numbers.
    for (const Tuning& w : t.at("waveLengths").required("no waves").elements())
        if (float length = w.number(0, {0, 3600}); length > 0) s.waveLengths.push_back(length);
    // Kept in step with s.patterns: the loop skips no pattern, so position i in names is also
    // pattern i. A skip added there must leave out both.
    std::vector<std::string> names;
    for (const Tuning& p : t.at("patterns").required("no patterns").elements()) {
        DeathmatchSpawner::Rules::Pattern pattern;
        names.push_back(p.text("name", ""));
        pattern.log = p.text("log", "");
        pattern.close = p.text("points", "edge") == "close";
        pattern.group = p.flag("group", false);
        pattern.fromWave = p.whole("fromWave", 1, 1, 1000);
        for (const Tuning& row : p.at("rows").required("no rows").elements()) {
            DeathmatchSpawner::Rules::Row out;
            out.delay = row.number("delay", 1, {0, 60});
            for (const auto& [tierName, weight] : row.at("pick").members()) {
                DeathmatchSpawner::Rules::Pick pick;
                if (!tierNamed(tierName, pick.tier)) {
                    weight.report("not a tier (easy, medium, hard)", "left out");
                    continue;
                }
                pick.weight = weight.whole(0, 0, 1000);
                out.picks.push_back(pick);
            }
            pattern.rows.push_back(out);
        }
        s.patterns.push_back(pattern);
    }
    for (const Tuning& draw : t.at("draws").required("no draws").elements()) {
        std::vector<int> order;
        for (const Tuning& name : draw.elements()) {
            // A draw names its patterns but is stored as indexes: with patterns a, b, c the draw
            // [c, a] becomes {2, 0}. This is why the patterns are read before the draws. Of two
            // patterns with the same name, the first is found.
            auto it = std::find(names.begin(), names.end(), name.text(""));
            if (it == names.end()) {
                name.report("not a listed pattern", "left out");
                continue;
            }
            order.push_back(static_cast<int>(it - names.begin()));
        }
        s.draws.push_back(order);
    }
    for (const Tuning& g : t.at("groupGaps").elements())
        s.groupGaps.push_back(g.number(1, {0, 60}));
    s.drawOrderBand = t.whole("drawOrderBand", 300, 0, 100000);

    auto& w = d.waves;
    w.timerWrap = t.number("timerWrap", 60, kSeconds);
    Tuning rhythm = t.at("rhythm");
    w.firstTick = rhythm.number("first", 0.05f, {0, 60});
    w.tickMin = rhythm.number("min", 3.5f, {0.01, 60});
    // Keeps the maximum from falling below the minimum: min 5 with max 4 gives 5 for both.
    w.tickMax = std::max(w.tickMin, rhythm.number("max", 4, {0.01, 60}));
    w.pauseAfterWave = t.number("pauseAfterWave", 3, {0, 60});
    w.healAfterWave = t.number("healAfterWave", 0.1f, {0, 1});
    w.experiencePerWave = t.whole("experiencePerWave", 20, 0, 100000);
    for (const Tuning& band : t.at("survival").elements())
        w.survival.push_back(
            {band.text("achievement", ""), band.whole("fromWaves", 1000000, 0, 1000000)});

    Tuning points = t.at("points");
    // The fallbacks are the struct's own initial values, so the standard points are written once,
    // in the header.
    d.left = points.vec2("left", d.left, kField);
    d.right = points.vec2("right", d.right, kField);
    d.leftClose = points.vec2("leftClose", d.leftClose, kField);
    d.rightClose = points.vec2("rightClose", d.rightClose, kField);
    Tuning templates = t.at("templates");
    d.appearEffect = templates.text("appear", "EnemyHitDust");
    d.wipedOutEffect = templates.text("wipedOut", "SchoolBoyBlood");
    return d;
}

RushData readRush(const Tuning& t) {
    RushData d;
    auto& rules = d.rules;
    d.timeLimit = t.number("timeLimit", 50, kSeconds);
    rules.timerWrap = t.number("timerWrap", 60, kSeconds);
    rules.firstWait = t.number("firstWait", 1, {0, 60});
    auto gap = t.at("gap").span({3, 5}, {0.01, 60});
    rules.gapMin = gap.first;
    rules.gapMax = gap.second;
    rules.specialAfter = t.whole("specialAfter", 999, 0, 1000000);
    rules.leftX = t.number("leftX", -20.66f, kField);
    rules.rightX = t.number("rightX", 15.77f, kField);
    Tuning heights = t.at("heights");
    static constexpr const char* kinds[] = {"EnemyStandart", "EnemyBig", "SchoolBoy",
                                            "SchoolBoyFat"};
    static constexpr float standard[] = {-4.1f, -4.1f, -3.9f, -3.9f};
    // Entry k of kinds, standard and rules.heights belong together; a new order in one needs the
    // same in the others.
    for (size_t k = 0; k < 4; ++k)
        rules.heights[k] = heights.number(kinds[k], standard[k], kField);
    rules.drawOrderBand = t.whole("drawOrderBand", 200, 0, 100000);
    std::vector<Tuning> templates = t.at("templates").required("none").elements();
    // Stops at the shorter list: names past the last slot are ignored, and slots the file does not
    // reach stay empty. The position in the list decides the slot.
    for (size_t k = 0; k < d.templates.size() && k < templates.size(); ++k)
        d.templates[k] = templates[k].text("");
    d.explosion = t.text("explosion", "EnemyBusExplosion");
    d.tankExplosion = t.text("tankExplosion", "BusExplosion");
    return d;
}

}  // namespace

DeathmatchData parseDeathmatchData(const std::string& text, const std::string& file) {
    return readDeathmatch(Tuning::parse(text, file));
}

RushData parseRushData(const std::string& text, const std::string& file) {
    return readRush(Tuning::parse(text, file));
}

DeathmatchData readDeathmatchData() {
    return readDeathmatch(Tuning::read("data/deathmatch.json"));
}

RushData readRushData() {
    return readRush(Tuning::read("data/rush.json"));
}

}  // namespace pb
