#pragma once

#include <optional>
#include <string>

namespace pb {

// Facts about the device the game runs on. Overrides come from the command
// line (--lang, --offline) and from tests.
class Device {
  public:
    enum class Language { English, Russian, Other };

    // The preferred language of the user: SDL's preferred locales, then LANG.
    static Language language();
    static bool isRussian() { return language() == Language::Russian; }
    static void setLanguageOverride(std::optional<Language> lang) { language_ = lang; }

    // Whether the game service and adverts can be reached. Desktops have no
    // cheap reachability check, so this is true unless --offline says not.
    static bool networkReachable();
    static void setOfflineOverride(bool offline) { offline_ = offline; }

    // Whether the device can give haptic feedback (a rumble-capable haptic
    // device or game controller on desktops; never in headless runs unless a
    // test says so).
    static bool hapticsSupported();
    static void setHapticsOverride(std::optional<bool> supported) { haptics_ = supported; }

    // The current local date and time as text, in the one format the game
    // writes and reads back ("2026-12-23 14:05:09").
    static std::string localDateTimeText();
    // The same moment as ISO 8601 local date-time text ("2026-12-23T14:05:09"),
    // which parseDateTimeText reads too.
    static std::string localDateTimeIsoText();
    // Parses that text into seconds since the epoch; nullopt if it is not one.
    static std::optional<long long> parseDateTimeText(const std::string& text);
    // A fixed "now" for tests (seconds since the epoch, local time).
    static void setClockOverride(std::optional<long long> epochSeconds) { now_ = epochSeconds; }
    static long long nowEpochSeconds();

    static void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    static int screenWidth() { return screenW_; }
    static int screenHeight() { return screenH_; }

    // The build for the Android store (its adverts use their own identifier).
    static constexpr bool androidStoreBuild() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }

    // Headless runs never ask SDL about devices.
    static void setHeadless(bool headless) {
        headless_ = headless;
    }
    static bool headless() {
        return headless_;
    }

  private:
    static inline std::optional<Language> language_;
    static inline std::optional<bool> haptics_;
    static inline std::optional<long long> now_;
    static inline bool offline_ = false;
    static inline bool headless_ = true;
    static inline int screenW_ = 1920;
    static inline int screenH_ = 1080;
};

}  // namespace pb
