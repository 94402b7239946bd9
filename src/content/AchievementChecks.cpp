/*
 * Reads the list of stored-number goals from JSON, passing over bad entries instead of refusing
 * the whole file. shipped() loads the asset and hands its text to parse(), which calls readEntry()
 * for each entry and collects those that come back without a reason. Problems travel as text in
 * error, and logging is left to shipped().
 */
#include "content/AchievementChecks.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "prefs/PrefKeys.h"

namespace pb {
namespace {

// A name from the file as an error line shows it: on one line, and short.
std::string shown(const std::string& name) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative,
    // count as below 0x20 and turn into question marks.
    std::string out;
    for (char c : name.substr(0, 40))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return "\"" + out + (name.size() > 40 ? "...\"" : "\"");
}

// Why one entry does not read, or empty.
std::string readEntry(const nlohmann::json& e, PlayGamesManager::StoredAchievement& out) {
    if (!e.is_object()) return "is not an object";
    auto name = e.find("achievement");
    if (name == e.end() || !name->is_string()) return "has no \"achievement\" name";
    auto id = PlayGamesManager::achievementNamed(name->get<std::string>());
    if (!id) return "names no achievement: " + shown(name->get<std::string>());
    auto key = e.find("key");
    if (key == e.end() || !key->is_string() || key->get<std::string>().empty())
        return "has no \"key\"";
    auto atLeast = e.find("atLeast");
    if (atLeast == e.end() || !atLeast->is_number_integer()) return "has no whole \"atLeast\"";
    // Taken at 64 bits so that the range is tested before narrowing: 3000000000 is refused here
    // instead of becoming some other int.
    auto value = atLeast->get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return "has an \"atLeast\" out of range";
    if (!PrefKeys::listedInt(key->get<std::string>()))
        return "names no stored whole-number key: " + shown(key->get<std::string>());
    // Written only after the last test, so a refused entry leaves out unchanged.
    out.achievement = *id;
    out.key = key->get<std::string>();
    out.atLeast = static_cast<int>(value);
    return {};
}

}  // namespace

AchievementChecks AchievementChecks::parse(std::string_view text, std::string_view source) {
    AchievementChecks r;
    const std::string where(source);
    // The false turns parse exceptions off; broken text gives a discarded value instead, tested on
    // the next line.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.error = where + ": not a JSON object; no achievements are checked at sign-in";
        return r;
    }
    auto list = doc.find("reportAtSignIn");
    if (list == doc.end() || !list->is_array()) {
        r.error = where + ": no \"reportAtSignIn\" list; no achievements are checked at sign-in";
        return r;
    }
    int skipped = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        PlayGamesManager::StoredAchievement a;
        std::string why = readEntry((*list)[i], a);
        if (why.empty()) {
            r.checks.push_back(std::move(a));
            continue;
        }
        // Entries are counted from 1 in the message. If the second and fifth fail, the error
        // describes entry 2 and ends with "(2 entries left out)".
        if (r.error.empty())
            r.error = where + ": \"reportAtSignIn\" entry " + std::to_string(i + 1) + " " + why;
        ++skipped;
    }
    if (skipped > 1) r.error += " (" + std::to_string(skipped) + " entries left out)";
    return r;
}

const AchievementChecks& AchievementChecks::shipped() {
    // A static local, so the first call does the reading and later calls return the same object.
    static const AchievementChecks checks = [] {
        AssetText text = readAsset("data/achievements.json");
        AchievementChecks r;
        if (!text)
            r.error = text.error + "; no achievements are checked at sign-in";
        else
            r = parse(*text.bytes, "achievements.json");
        if (!r.error.empty()) Log::error(r.error);
        return r;
    }();
    return checks;
}

}  // namespace pb
