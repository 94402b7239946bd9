#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/PlayGamesManager.h"

namespace pb {

// The achievements checked again at every sign-in (assets/data/achievements.json):
// under "reportAtSignIn", entries {"achievement": enum name, "key": an integer
// preference, "atLeast": whole number}. An entry that does not read is left
// out; the first such problem is the one error line, with the count left out.
struct AchievementChecks {
    std::vector<PlayGamesManager::StoredAchievement> checks;
    std::string error;  // empty when everything read

    static AchievementChecks parse(std::string_view text, std::string_view source);
    // The game's own file, read once per run; its error is logged then.
    static const AchievementChecks& shipped();
};

}  // namespace pb
