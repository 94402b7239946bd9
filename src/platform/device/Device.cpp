/*
 * Answers questions about language, network, haptics and time. Language, haptics and clock return
 * their override when one is set and otherwise ask SDL or the C library afresh on each call. The
 * date texts are built on nowEpochSeconds(), so a fixed clock reaches them too.
 */
#include "platform/device/Device.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace pb {
namespace {

// Compares the first two letters only, so "ru_RU.UTF-8" is Russian; a null or empty code is Other.
Device::Language fromCode(const char* code) {
    if (!code || !*code) return Device::Language::Other;
    if (std::strncmp(code, "ru", 2) == 0) return Device::Language::Russian;
    if (std::strncmp(code, "en", 2) == 0) return Device::Language::English;
    return Device::Language::Other;
}

}  // namespace

Device::Language Device::language() {
    if (language_) return *language_;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first, most preferred locale is considered. If it is neither Russian nor
        // English, LANG decides.
        Language l = fromCode(locales[0].language);
        SDL_free(locales);
        if (l != Language::Other) return l;
    }
    return fromCode(std::getenv("LANG"));
}

bool Device::networkReachable() {
    return !offline_;
}

bool Device::hapticsSupported() {
    if (haptics_) return *haptics_;
    if (headless_) return false;
    if ((SDL_WasInit(SDL_INIT_HAPTIC) || SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) &&
        SDL_NumHaptics() > 0)
        return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        // The controller is opened only to ask about rumble, and closed again whatever the answer.
        bool rumbles = SDL_GameControllerHasRumble(pad) == SDL_TRUE;
        SDL_GameControllerClose(pad);
        if (rumbles) return true;
    }
    return false;
}

long long Device::nowEpochSeconds() {
    if (now_) return *now_;
    return static_cast<long long>(std::time(nullptr));
}

std::string Device::localDateTimeText() {
    std::time_t t = static_cast<std::time_t>(nowEpochSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string Device::localDateTimeIsoText() {
    std::string t = localDateTimeText();
    if (t.size() > 10 && t[10] == ' ') t[10] = 'T';
    return t;
}

std::optional<long long> Device::parseDateTimeText(const std::string& text) {
    std::tm tm{};
    std::string plain = text;
    if (plain.size() > 10 && plain[10] == 'T') plain[10] = ' ';
    std::istringstream in(plain);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    // Lets mktime work out daylight saving itself; the zero from tm{} would declare standard time
    // and put summer dates an hour off.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1, so the second just before the epoch also gives nullopt.
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<long long>(t);
}

}  // namespace pb
