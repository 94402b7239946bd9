/*
 * Turns JSON text into a Document and hands out Tuning views into it. read and parse make the
 * Document and the view of its root; at, members and elements step down from there, each giving a
 * view with a longer key; the getters then check type and range and convert. Views of one reading
 * share the Document through doc_, which keeps alive the tree that value_ points into and collects
 * the keys already reported. The tree must not change once parse has returned, or those pointers
 * could dangle.
 */
#include "content/Tuning.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"

namespace pb {

using json = nlohmann::json;

struct Tuning::Document {
    std::string file;
    json root;
    // Keys that already have their line. The views of one reading share this set, so a second at()
    // to the same value stays quiet; reading the file again starts an empty one.
    std::set<std::string, std::less<>> reported;
    bool unusable = false;  // reported as a whole: its values are not missed one by one
};

namespace {

constexpr const char* kBuiltIn = "the built-in values";
constexpr size_t kLongestShown = 40;

bool isHex(std::string_view t) {
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// "line 3, column 14" of a byte offset into the text.
std::string placeOf(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Tuning Tuning::read(const std::string& asset) {
    AssetText t = readAsset(asset);
    if (!t) {
        auto doc = std::make_shared<Document>();
        doc->file = asset;
        doc->unusable = true;
        std::string why = t.error;
        // report() puts the file name in front itself, so a leading copy goes, with the one
        // character after it.
        if (why.rfind(asset, 0) == 0) why.erase(0, asset.size() + 1);
        Tuning(doc, nullptr, "").report(why, kBuiltIn);
        return Tuning(doc, nullptr, "");
    }
    return parse(*t.bytes, asset);
}

Tuning Tuning::parse(std::string_view text, const std::string& asset) {
    auto doc = std::make_shared<Document>();
    doc->file = asset;
    Tuning whole(doc, nullptr, "");
    // Holds until the root proves to be an object. On the early returns below, required() then
    // adds no lines for values that the one line about the file already covers.
    doc->unusable = true;
    try {
        doc->root = json::parse(text);
    } catch (const json::parse_error& e) {
        whole.report("is not JSON (" + placeOf(text, e.byte) + ")", kBuiltIn);
        return whole;
    } catch (const json::exception&) {
        // Other errors carry no byte offset, such as the one for a number like 1e999 that
        // overflows a double. This handler comes second because parse_error derives from
        // json::exception.
        whole.report("is not JSON", kBuiltIn);
        return whole;
    }
    // shown() needs the value for the message below; a root of the wrong kind is then dropped
    // again, so the result is absent.
    whole.value_ = &doc->root;
    if (!doc->root.is_object()) {
        whole.report("holds " + whole.shown() + ", not an object", kBuiltIn);
        whole.value_ = nullptr;
        return whole;
    }
    doc->unusable = false;
    return whole;
}

const std::string& Tuning::file() const {
    static const std::string none;
    return doc_ ? doc_->file : none;
}

bool Tuning::isObject() const {
    return value_ && value_->is_object();
}

bool Tuning::isList() const {
    return value_ && value_->is_array();
}

bool Tuning::isNumber() const {
    return value_ && value_->is_number();
}

size_t Tuning::size() const {
    // json::size() gives 1 for a number or a text, hence the check of the kind.
    return value_ && (value_->is_array() || value_->is_object()) ? value_->size() : 0;
}

// The key grows even when there is nothing to point at, so a later required() can name the full
// path: "speed" under "kinds.SchoolBoy" becomes "kinds.SchoolBoy.speed". A missing member gives no
// line here. A parent of the wrong kind is reported under its own key, so asking it for ten
// members gives one line.
Tuning Tuning::at(std::string_view member) const {
    std::string key = key_.empty() ? std::string(member) : key_ + "." + std::string(member);
    if (!value_) return Tuning(doc_, nullptr, std::move(key));
    if (!value_->is_object()) {
        report(shown() + " is not an object", "its defaults");
        return Tuning(doc_, nullptr, std::move(key));
    }
    auto it = value_->find(member);
    return Tuning(doc_, it == value_->end() ? nullptr : &*it, std::move(key));
}

Tuning Tuning::at(size_t index) const {
    std::string key = key_ + "[" + std::to_string(index) + "]";
    if (!value_) return Tuning(doc_, nullptr, std::move(key));
    if (!value_->is_array()) {
        report(shown() + " is not a list", "its defaults");
        return Tuning(doc_, nullptr, std::move(key));
    }
    return Tuning(doc_, index < value_->size() ? &(*value_)[index] : nullptr, std::move(key));
}

std::vector<std::pair<std::string, Tuning>> Tuning::members() const {
    std::vector<std::pair<std::string, Tuning>> out;
    if (!value_) return out;
    if (!value_->is_object()) {
        report(shown() + " is not an object", "its defaults");
        return out;
    }
    // json keeps members sorted by name, so they come out in that order, not in the file's.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.emplace_back(it.key(),
                         Tuning(doc_, &*it, key_.empty() ? it.key() : key_ + "." + it.key()));
    return out;
}

std::vector<Tuning> Tuning::elements() const {
    std::vector<Tuning> out;
    if (!value_) return out;
    if (!value_->is_array()) {
        report(shown() + " is not a list", "its defaults");
        return out;
    }
    for (size_t i = 0; i < value_->size(); ++i)
        out.push_back(Tuning(doc_, &(*value_)[i], key_ + "[" + std::to_string(i) + "]"));
    return out;
}

// Returns the view itself for chaining. When called on a temporary from at(), the reference is
// good only within that expression.
const Tuning& Tuning::required(std::string_view fallback) const {
    if (!value_ && !(doc_ && doc_->unusable)) report("is missing", fallback);
    return *this;
}

float Tuning::number(float fallback, Range range) const {
    if (!value_) return fallback;
    if (value_->is_number()) {
        double v = value_->get<double>();
        // The range is checked on the double, before narrowing: 1e+308 is finite here but does not
        // fit a float.
        if (std::isfinite(v) && v >= range.min && v <= range.max) return static_cast<float>(v);
    }
    report(shown() + " is not a number from " + numberText(static_cast<float>(range.min)) + " to " +
               numberText(static_cast<float>(range.max)),
           show(fallback));
    return fallback;
}

int Tuning::whole(int fallback, int min, int max) const {
    if (!value_) return fallback;
    if (value_->is_number()) {
        double v = value_->get<double>();
        // A value written as 3.0 passes, 3.5 does not. The bounds come before the cast, since
        // casting a double outside the range of int is undefined.
        if (std::isfinite(v) && std::floor(v) == v && v >= min && v <= max)
            return static_cast<int>(v);
    }
    report(shown() + " is not a whole number from " + std::to_string(min) + " to " +
               std::to_string(max),
           std::to_string(fallback));
    return fallback;
}

bool Tuning::flag(bool fallback) const {
    if (!value_) return fallback;
    if (value_->is_boolean()) return value_->get<bool>();
    report(shown() + " is not true or false", fallback ? "true" : "false");
    return fallback;
}

std::string Tuning::text(std::string_view fallback) const {
    if (!value_) return std::string(fallback);
    if (value_->is_string()) return value_->get<std::string>();
    report(shown() + " is not a text", "\"" + std::string(fallback) + "\"");
    return std::string(fallback);
}

Vec2 Tuning::vec2(Vec2 fallback, Range range) const {
    if (!value_) return fallback;
    auto inRange = [&](const json& j) {
        if (!j.is_number()) return false;
        double v = j.get<double>();
        return std::isfinite(v) && v >= range.min && v <= range.max;
    };
    if (value_->is_array() && value_->size() == 2 && inRange((*value_)[0]) && inRange((*value_)[1]))
        return {(*value_)[0].get<float>(), (*value_)[1].get<float>()};
    report(shown() + " is not two numbers from " + numberText(static_cast<float>(range.min)) +
               " to " + numberText(static_cast<float>(range.max)),
           show(fallback));
    return fallback;
}

Color Tuning::colour(Color fallback) const {
    if (!value_) return fallback;
    if (value_->is_string() && isHex(value_->get_ref<const std::string&>()))
        return Color::hex(value_->get_ref<const std::string&>());
    if (value_->is_array() && value_->size() == 2 && (*value_)[0].is_string() &&
        isHex((*value_)[0].get_ref<const std::string&>()) && (*value_)[1].is_number()) {
        double a = (*value_)[1].get<double>();
        // An alpha outside 0 to 1 is not clamped: it falls through to the report, and the whole
        // colour becomes the fallback.
        if (a >= 0 && a <= 1)
            return Color::hex((*value_)[0].get_ref<const std::string&>())
                .withAlpha(static_cast<float>(a));
    }
    report(shown() + " is not a colour (\"#rrggbb\", \"#rrggbbaa\" or [\"#rrggbb\", alpha])",
           show(fallback));
    return fallback;
}

std::pair<float, float> Tuning::span(std::pair<float, float> fallback, Range range) const {
    if (!value_) return fallback;
    if (value_->is_number()) {
        float v = number(fallback.first, range);
        return {v, v};
    }
    if (value_->is_array() && value_->size() == 2) {
        Vec2 v = vec2({fallback.first, fallback.second}, range);
        return {v.x, v.y};
    }
    report(shown() + " is not a number or two numbers from " +
               numberText(static_cast<float>(range.min)) + " to " +
               numberText(static_cast<float>(range.max)),
           show(Vec2{fallback.first, fallback.second}));
    return fallback;
}

void Tuning::report(std::string_view what, std::string_view fallback) const {
    // insert().second is false for a key seen before, so only the first problem of a value is
    // printed. Without a Document there is nowhere to remember keys, and each call prints.
    if (doc_ && !doc_->reported.insert(key_).second) return;
    report(file(), key_, what, fallback);
}

void Tuning::report(std::string_view file, std::string_view key, std::string_view what,
                    std::string_view fallback) {
    std::string line(file.empty() ? std::string_view("(tuning)") : file);
    if (!key.empty()) {
        line += ": ";
        line += key;
    }
    // With no key, the text follows the file name directly: "data/enemies.json is not JSON; using
    // the built-in values".
    line += key.empty() ? " " : ": ";
    line += what;
    line += "; using ";
    line += fallback;
    Log::error(line);
}

std::string Tuning::shown() const {
    if (!value_) return "nothing";
    // An indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8 where the default one would throw.
    std::string s = value_->dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > kLongestShown) s = s.substr(0, kLongestShown) + "...";
    return s;
}

std::string Tuning::show(float v) {
    return numberText(v);
}

std::string Tuning::show(Vec2 v) {
    return "[" + numberText(v.x) + ", " + numberText(v.y) + "]";
}

// Writes eight digits, alpha included, a form that colour() accepts. A byte of 183 splits into 11
// and 7 and is written "b7".
std::string Tuning::show(Color c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (float ch : {c.r, c.g, c.b, c.a}) {
        uint8_t b = Color::toByte(ch);
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace pb
