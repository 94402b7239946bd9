#pragma once

// Mutation fuzzing for the readers of outside data (store files, tables, JSON, scripts, the
// command line). Header-only so the platform test folders, which do not link the test world,
// can use it too.
//
// A fuzz test takes a valid input, mutates it with a fixed seed and asserts that the reader
// neither crashes nor trips a sanitizer, says what was wrong in one clear line and falls back
// as documented. The normal test run tries a bounded number of cases; `scripts/fuzz N` sets
// PARABUS_FUZZ_CASES=N and runs every test suite whose name ends in "Fuzz".

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pbtest {

// How many cases a fuzz test tries: `normal` unless PARABUS_FUZZ_CASES says otherwise.
inline int fuzzCases(int normal) {
    if (const char* v = std::getenv("PARABUS_FUZZ_CASES")) {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        if (end != v && n > 0 && n < 100000000) return static_cast<int>(n);
    }
    return normal;
}

// Deterministic byte-level and token-level mutations of a valid input.
class Mutator {
  public:
    explicit Mutator(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    uint64_t next() {
        // splitmix64: small, fast and good enough to pick mutations.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

    // One to `most` mutations of `input`.
    std::string mutate(std::string input, int most = 4) {
        int count = 1 + static_cast<int>(below(static_cast<size_t>(most)));
        for (int i = 0; i < count; ++i)
            input = once(std::move(input));
        return input;
    }

  private:
    std::string once(std::string s) {
        static constexpr std::string_view kTokens[] = {"1e308",
                                                       "-1e308",
                                                       "nan",
                                                       "inf",
                                                       "-inf",
                                                       "NaN",
                                                       "-1",
                                                       "0",
                                                       "2147483648",
                                                       "-2147483649",
                                                       "9223372036854775808",
                                                       "null",
                                                       "true",
                                                       "\"\"",
                                                       "[]",
                                                       "{}",
                                                       "\"x\"",
                                                       ",",
                                                       ":",
                                                       "\"",
                                                       "\\",
                                                       "\n",
                                                       "\xff",
                                                       "\xc3",
                                                       std::string_view("\0", 1),
                                                       "[[[[[[[[",
                                                       "}}}}",
                                                       "1e-45",
                                                       "3e38",
                                                       "99999",
                                                       "\r\n",
                                                       "\t",
                                                       "'",
                                                       ";",
                                                       "--"};
        size_t pos = below(s.size() + 1);
        switch (below(8)) {
            case 0:  // flip a byte
                if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1 + below(255));
                break;
            case 1:  // delete a run
                if (!s.empty()) s.erase(pos < s.size() ? pos : 0, 1 + below(16));
                break;
            case 2:  // insert a random byte
                s.insert(pos, 1, static_cast<char>(below(256)));
                break;
            case 3: {  // insert a troublesome token
                std::string_view t = kTokens[below(std::size(kTokens))];
                s.insert(pos, t.data(), t.size());
                break;
            }
            case 4:  // truncate
                s.resize(pos);
                break;
            case 5: {  // replace a number with a troublesome one
                size_t at = s.find_first_of("0123456789", pos);
                if (at == std::string::npos) break;
                size_t end = s.find_first_not_of("0123456789.eE+-", at);
                if (end == std::string::npos) end = s.size();
                std::string_view t = kTokens[below(10)];
                s.replace(at, end - at, t.data(), t.size());
                break;
            }
            case 6: {  // duplicate a chunk
                if (s.empty()) break;
                size_t from = below(s.size());
                size_t len = 1 + below(64);
                std::string chunk = s.substr(from, len);
                s.insert(pos, chunk);
                break;
            }
            default: {  // swap two lines or two bytes
                if (s.size() < 2) break;
                size_t a = below(s.size()), b = below(s.size());
                std::swap(s[a], s[b]);
                break;
            }
        }
        return s;
    }

    uint64_t state_;
};

}  // namespace pbtest
