/*
 * Reads typed values from parsed JSON and throws an error naming the field when type or range is
 * wrong. Most readers come in two forms: one checks a value already in hand, the other looks up a
 * key in an object, returns the fallback if it is absent and otherwise passes the value to the
 * first. Fallbacks are returned unchecked, so the caller must supply a valid one.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace pb::jsonnum {

// Numbers of the sound files, read with their bounds: a recipe is hand-written
// data, and a typo of 1e38 for a time or NaN-making zero for a filter's q
// would otherwise reach the synthesiser. Each throws std::runtime_error
// naming the field and its range.

inline std::string text(double v) {
    // %g keeps the bounds short in messages, such as 0.001 or 20000, and fits the buffer for any
    // double.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline float number(const nlohmann::json& v, const std::string& key, double lo, double hi) {
    if (!v.is_number()) throw std::runtime_error("field \"" + key + "\" must be a number");
    const double d = v.get<double>();
    // Both bounds are allowed. The test is made in double, before narrowing to float could round
    // the value.
    if (!std::isfinite(d) || d < lo || d > hi)
        throw std::runtime_error("field \"" + key + "\" must be from " + text(lo) + " to " +
                                 text(hi));
    return static_cast<float>(d);
}

// The field of an object, or `fallback` when it is absent.
inline float number(const nlohmann::json& obj, const std::string& key, float fallback, double lo,
                    double hi) {
    // find() on a value that is not an object reports "not found", which would silently give the
    // fallback; hence the explicit check.
    if (!obj.is_object()) throw std::runtime_error("\"" + key + "\" belongs to an object");
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, key, lo, hi);
}

inline int whole(const nlohmann::json& v, const std::string& key, int lo, int hi) {
    if (!v.is_number()) throw std::runtime_error("field \"" + key + "\" must be a number");
    const double d = v.get<double>();
    // 3.0 passes as 3, while 3.5 is refused. The range test must precede the cast, because
    // converting a double outside the range of int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
        throw std::runtime_error("field \"" + key + "\" must be a whole number from " +
                                 std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(d);
}

inline int whole(const nlohmann::json& obj, const std::string& key, int fallback, int lo, int hi) {
    if (!obj.is_object()) throw std::runtime_error("\"" + key + "\" belongs to an object");
    auto it = obj.find(key);
    return it == obj.end() ? fallback : whole(*it, key, lo, hi);
}

inline uint64_t seed(const nlohmann::json& v, const std::string& key) {
    // Values may be stored as unsigned or as signed but not negative, so both are accepted; 5.0 is
    // a float and is refused. Nothing goes through double, so seeds above 2^53 stay exact.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
        throw std::runtime_error("field \"" + key + "\" must be a whole number from 0");
    return v.get<uint64_t>();
}

inline uint64_t seed(const nlohmann::json& obj, const std::string& key, uint64_t fallback) {
    if (!obj.is_object()) throw std::runtime_error("\"" + key + "\" belongs to an object");
    auto it = obj.find(key);
    return it == obj.end() ? fallback : seed(*it, key);
}

inline bool flag(const nlohmann::json& obj, const std::string& key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Numbers do not count as flags: 0 and 1 are refused.
    if (!it->is_boolean()) throw std::runtime_error("field \"" + key + "\" must be true or false");
    return it->get<bool>();
}

// Here `key` serves only the error message; numbers are not converted to text.
inline std::string string(const nlohmann::json& v, const std::string& key) {
    if (!v.is_string()) throw std::runtime_error("field \"" + key + "\" must be a text");
    return v.get<std::string>();
}

}  // namespace pb::jsonnum
