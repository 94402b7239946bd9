#pragma once

#include <string>
#include <string_view>

namespace pb {

// UTF-8 to code points. Broken sequences become U+FFFD, one per bad byte, so
// a damaged text still shows where it is damaged.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    static std::u32string decode(std::string_view text);
};

}  // namespace pb
