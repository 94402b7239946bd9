/*
 * Reads the advert settings field by field, so a bad value costs only its own field and the
 * default stays in place. parse() works on text alone and puts the first problem into error;
 * shipped() supplies the file's text, logs that error and keeps the result for the rest of the
 * run.
 */
#include "content/AdSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace pb {

AdSettings AdSettings::parse(std::string_view text, std::string_view source) {
    AdSettings r;
    const std::string where(source);
    // Later problems are dropped once one is recorded, though reading goes on with the remaining
    // fields.
    auto problem = [&](const std::string& why) {
        if (r.error.empty()) r.error = where + ": " + why;
    };
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem("not a JSON object; adverts use the default settings");
        return r;
    }
    // Both ids are required, so a missing one is reported, unlike the optional fields further
    // down. On failure out keeps its default.
    auto id = [&](const char* name, std::string& out) {
        auto ids = doc.find("gameIds");
        if (ids == doc.end() || !ids->is_object()) return problem("no \"gameIds\" object");
        auto v = ids->find(name);
        if (v == ids->end() || !v->is_string() || v->get<std::string>().empty())
            return problem(std::string("no \"gameIds\" \"") + name + "\"");
        out = v->get<std::string>();
    };
    id("playStore", r.playStoreGameId);
    id("other", r.otherGameId);
    // An absent key is no problem and leaves the default; only a value of the wrong type is
    // reported.
    if (auto t = doc.find("testMode"); t != doc.end()) {
        if (t->is_boolean())
            r.testMode = t->get<bool>();
        else
            problem("\"testMode\" is not true or false");
    }
    if (auto p = doc.find("placements"); p != doc.end()) {
        // Names are gathered aside and moved in only if the whole list is good: ["a", ""] changes
        // nothing. An empty list is accepted and replaces the default.
        std::vector<std::string> names;
        bool ok = p->is_array();
        if (ok)
            for (const auto& e : *p) {
                if (!e.is_string() || e.get<std::string>().empty()) {
                    ok = false;
                    break;
                }
                names.push_back(e.get<std::string>());
            }
        if (ok)
            r.placements = std::move(names);
        else
            problem("\"placements\" is not a list of names");
    }
    if (auto s = doc.find("cardSeconds"); s != doc.end()) {
        // Zero is refused and 60 is accepted.
        if (s->is_number() && s->get<double>() > 0 && s->get<double>() <= 60)
            r.cardSeconds = s->get<float>();
        else
            problem("\"cardSeconds\" is not a number of seconds from 0 to 60");
    }
    return r;
}

const AdSettings& AdSettings::shipped() {
    static const AdSettings settings = [] {
        std::string path = assetPath("data/ads.json");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        // Copying an empty file marks text as failed, not in, so that case still goes to parse()
        // and is reported as not being a JSON object.
        if (in) text << in.rdbuf();
        AdSettings r;
        if (!in)
            r.error = path + " cannot be read; adverts use the default settings";
        else
            r = parse(text.str(), "ads.json");
        if (!r.error.empty()) Log::error(r.error);
        return r;
    }();
    return settings;
}

}  // namespace pb
