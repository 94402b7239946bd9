#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

// A tuning file of assets/data (or a layout), and any value in it, read so
// that a damaged file never stops the game. Every getter gives its default
// when the value is absent; when it is there but wrong (another type, not
// finite, out of its range) it gives the default too and says so in one line:
//
//   data/enemies.json: kinds.SchoolBoy.speed: 1e+308 is not a number from 0 to 50; using 1.1
//
// A file that cannot be read or is not a JSON object is one line as well, and
// then every value in it is absent. Each value is reported at most once per
// reading of its file, however often it is asked for.
class Tuning {
  public:
    // Both ends allowed.
    struct Range {
        double min, max;
    };

    // The asset through readAsset ("data/enemies.json").
    static Tuning read(const std::string& asset);
    // The same from text; `asset` names it in the lines.
    static Tuning parse(std::string_view text, const std::string& asset);

    // An absent value: every getter gives its default, silently.
    Tuning() = default;

    bool present() const { return value_ != nullptr; }
    // The file, and where this value sits in it ("kinds.SchoolBoy.reach").
    const std::string& file() const;
    const std::string& key() const { return key_; }

    // A member of an object, an element of a list. Asking into a value that
    // is there but of another kind reports it once and gives an absent value.
    Tuning at(std::string_view member) const;
    Tuning at(size_t index) const;
    // The members of an object by name, the elements of a list in order; none
    // (reported) for a value of another kind.
    std::vector<std::pair<std::string, Tuning>> members() const;
    std::vector<Tuning> elements() const;
    bool isObject() const;
    bool isList() const;
    bool isNumber() const;
    size_t size() const;  // of a list or object; 0 otherwise
    // Reports an absent value that the content cannot do without.
    const Tuning& required(std::string_view fallback) const;

    // This value, checked.
    float number(float fallback, Range range) const;
    int whole(int fallback, int min, int max) const;
    bool flag(bool fallback) const;
    std::string text(std::string_view fallback) const;
    // [x, y], both in the range.
    Vec2 vec2(Vec2 fallback, Range range) const;
    // "#rrggbb", "#rrggbbaa", or ["#rrggbb", alpha].
    Color colour(Color fallback) const;
    // A number or [min, max] with min <= max, both in the range.
    std::pair<float, float> span(std::pair<float, float> fallback, Range range) const;

    // The same for a member.
    float number(std::string_view member, float fallback, Range range) const {
        return at(member).number(fallback, range);
    }
    int whole(std::string_view member, int fallback, int min, int max) const {
        return at(member).whole(fallback, min, max);
    }
    bool flag(std::string_view member, bool fallback) const { return at(member).flag(fallback); }
    std::string text(std::string_view member, std::string_view fallback) const {
        return at(member).text(fallback);
    }
    Vec2 vec2(std::string_view member, Vec2 fallback, Range range) const {
        return at(member).vec2(fallback, range);
    }
    Color colour(std::string_view member, Color fallback) const {
        return at(member).colour(fallback);
    }
    bool has(std::string_view member) const { return at(member).present(); }

    // The one error path of the content: "<file>: <key>: <what>; using <fallback>",
    // once per key and reading.
    void report(std::string_view what, std::string_view fallback) const;
    // The same line for a problem found outside a tuning value.
    static void report(std::string_view file, std::string_view key, std::string_view what,
                       std::string_view fallback);

    // How values appear in the lines.
    static std::string show(float v);
    static std::string show(Vec2 v);
    static std::string show(Color c);

  private:
    struct Document;
    Tuning(std::shared_ptr<Document> doc, const nlohmann::json* value, std::string key)
        : doc_(std::move(doc)), value_(value), key_(std::move(key)) {}
    std::string shown() const;  // the value as written, shortened

    std::shared_ptr<Document> doc_;
    const nlohmann::json* value_ = nullptr;  // inside doc_
    std::string key_;
};

}  // namespace pb
