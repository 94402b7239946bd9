#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pb {

// The advertising settings (assets/data/ads.json): "gameIds" {"playStore",
// "other"}, "testMode", "placements" and "cardSeconds". A value that does not
// read keeps its default; the first such problem is the one error line.
struct AdSettings {
    std::string playStoreGameId;
    std::string otherGameId;
    bool testMode = true;
    std::vector<std::string> placements{"rewardedVideo"};
    float cardSeconds = 5;
    std::string error;  // empty when everything read

    static AdSettings parse(std::string_view text, std::string_view source);
    // The game's own file, read once per run; its error is logged then.
    static const AdSettings& shipped();
};

}  // namespace pb
