#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace pb {

// What a stored key holds. An absent key reads as 0, 0.0 or "".
enum class PrefType { Int, Float, String };

namespace detail {
struct KeyComposer;
}

// A key of the preference store together with the type of its value (int,
// float or std::string). Game code reaches the store only through these: the
// fixed keys are the constants in `keys`, the composed ones come from the
// builders there, so a name that is not in the list cannot be read or
// written, and a string key cannot be read as a number.
template <class T>
class PrefKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>);

  public:
    using Value = T;
    // Room for every composed name with any int in it.
    static constexpr std::size_t kCapacity = 48;

    consteval explicit PrefKey(std::string_view name) { append(name); }

    std::string_view name() const { return {chars_.data(), size_}; }
    bool operator==(const PrefKey& other) const { return name() == other.name(); }
    static constexpr PrefType type() {
        if constexpr (std::is_same_v<T, int>) return PrefType::Int;
        if constexpr (std::is_same_v<T, float>) return PrefType::Float;
        return PrefType::String;
    }

    T get() const;
    void set(std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T> value) const;
    bool exists() const;
    // Int keys that count (coins, kills, experience): adds `amount` through
    // the store's addInt, which stops at the ends of the int range instead of
    // wrapping, and returns the result.
    int add(int amount) const requires std::is_same_v<T, int>;

  private:
    friend struct detail::KeyComposer;
    constexpr PrefKey() = default;

    constexpr void append(std::string_view s) {
        for (char c : s) {
            // A fixed name that does not fit stops the compilation here.
            if (size_ >= kCapacity) {
                tooLong();
                return;
            }
            chars_[size_++] = c;
        }
    }
    static void tooLong() {}

    std::array<char, kCapacity> chars_{};
    std::uint8_t size_ = 0;
};

using IntKey = PrefKey<int>;
using FloatKey = PrefKey<float>;
using StringKey = PrefKey<std::string>;

// How the first-run check leaves a key.
struct FirstRunValue {
    enum class Kind {
        Absent,         // not written: reads as 0, 0.0 or ""
        Written,        // written with `value`
        HapticsSwitch,  // "ON" when the device has haptic feedback, else "OFF"
    };
    Kind kind = Kind::Absent;
    std::variant<int, float, std::string_view> value{};
    // For a composed key: the one number it is written for; -1 for all.
    int onlyFor = -1;

    static constexpr FirstRunValue absent() { return {}; }
    static constexpr FirstRunValue of(int v, int only = -1) { return {Kind::Written, v, only}; }
    static constexpr FirstRunValue of(std::string_view v, int only = -1) {
        return {Kind::Written, v, only};
    }
    static constexpr FirstRunValue hapticsSwitch() { return {Kind::HapticsSwitch, {}, -1}; }
};

// One entry of the key list. A composed key is written as a pattern whose
// numbers are placeholders: {level} 1..40, {bus} 0..4, {star} 1..3, {slot}
// 1..3, and {group}, the prefix of the older mission slots: "", "2" or "3".
struct PrefKeyInfo {
    std::string_view pattern;
    PrefType type;
    FirstRunValue firstRun;
};

// The list of every key the game stores.
struct PrefKeys {
    static std::span<const PrefKeyInfo> list();
    // The entry a stored name belongs to, or nullptr when the game has no
    // such key.
    static const PrefKeyInfo* find(std::string_view name);
    // Every name an entry stands for (one for a fixed key).
    static std::vector<std::string> expand(const PrefKeyInfo& entry);
    // The names of an entry that the first-run check writes.
    static std::vector<std::string> firstRunNames(const PrefKeyInfo& entry);
    // Writes every first-run value of the list (the first-run check, after
    // it has cleared the store).
    static void writeFirstRunValues(bool hapticsSupported);
    static std::string_view typeName(PrefType type);
    // The key of a name that comes from data or is put together at run time
    // (a table names the counter it checks; the shop passes "2FIRST" on):
    // nullopt unless the list holds it as that type.
    static std::optional<IntKey> listedInt(std::string_view name);
    static std::optional<StringKey> listedString(std::string_view name);
};

// The fixed keys: one line each, name (the stored name), type and what the
// first-run check writes. The constants below and the list are both made
// from these lines.
#define PB_PREF_FIXED_KEYS(X)                                       \
    /* economy, inventory and records */                            \
    X(Coins, int, FirstRunValue::of(100))                           \
    X(OrdinaryChestCount, int, FirstRunValue::of(3))                \
    X(VipChestCount, int, FirstRunValue::absent())                  \
    X(chestsOpened, int, FirstRunValue::of(0))                      \
    X(busesBought, int, FirstRunValue::of(1))                       \
    X(enemiesKilled, int, FirstRunValue::absent())                  \
    X(currentXP, int, FirstRunValue::of(0))                         \
    X(currentRank, int, FirstRunValue::of(1))                       \
    X(maxWavesPassed, int, FirstRunValue::of(0))                    \
    X(LastWatchedAd, std::string, FirstRunValue::absent())          \
    /* campaign progress and the current choice */                  \
    X(currentMode, std::string, FirstRunValue::absent())            \
    X(currentLevel, int, FirstRunValue::of(1))                      \
    X(unlockedLevels, int, FirstRunValue::of(1))                    \
    X(currentModel, int, FirstRunValue::of(0))                      \
    /* settings */                                                  \
    X(Sound, std::string, FirstRunValue::of("ON"))                  \
    X(Music, std::string, FirstRunValue::of("ON"))                  \
    X(Vibration, std::string, FirstRunValue::hapticsSwitch())       \
    /* one-time markers: 1, only their existence counts */          \
    X(FirstTime10, int, FirstRunValue::of(1))                       \
    X(FirstTime11, int, FirstRunValue::of(1))                       \
    X(FilmPlayed, int, FirstRunValue::absent())                     \
    X(showedIntroSputnik2, int, FirstRunValue::absent())            \
    X(PlayedTutorialHowToShoot, int, FirstRunValue::absent())       \
    X(PlayedTutorialNewChallange, int, FirstRunValue::absent())     \
    /* the three mission cards */                                   \
    X(MISSIONSOPENED1, std::string, FirstRunValue::absent())        \
    X(MISSIONSOPENED2, std::string, FirstRunValue::absent())        \
    X(MISSIONSOPENED3, std::string, FirstRunValue::absent())        \
    X(MissionFirstTask, std::string, FirstRunValue::absent())       \
    X(MissionSecondTask, std::string, FirstRunValue::absent())      \
    X(MissionThirdTask, std::string, FirstRunValue::absent())       \
    X(MissionFirstReward, int, FirstRunValue::absent())             \
    X(MissionSecondReward, int, FirstRunValue::absent())            \
    X(MissionThirdReward, int, FirstRunValue::absent())             \
    X(MissionFirstCompleted, std::string, FirstRunValue::absent())  \
    X(MissionSecondCompleted, std::string, FirstRunValue::absent()) \
    X(MissionThirdCompleted, std::string, FirstRunValue::absent())  \
    X(MissionFirstStats, int, FirstRunValue::absent())              \
    X(MissionFirstValue, int, FirstRunValue::absent())              \
    X(MissionSecondStats, int, FirstRunValue::absent())             \
    X(MissionThirdStats, int, FirstRunValue::absent())              \
    X(MissionSecondAdd, int, FirstRunValue::absent())               \
    X(MissionThirdAdd, int, FirstRunValue::absent())                \
    X(MissionSecondValue, int, FirstRunValue::absent())             \
    X(MissionThirdValue, int, FirstRunValue::absent())              \
    /* the older mission board */                                   \
    X(firstTime, std::string, FirstRunValue::absent())              \
    X(collectedBoxes3, int, FirstRunValue::absent())

namespace keys {

#define PB_PREF_KEY_CONSTANT(name, type, firstRun) inline constexpr PrefKey<type> name{#name};
PB_PREF_FIXED_KEYS(PB_PREF_KEY_CONSTANT)
#undef PB_PREF_KEY_CONSTANT

inline constexpr int kLevels = 40;  // campaign levels 1..40
inline constexpr int kBuses = 5;    // bus indexes 0..4

// Per level n.
IntKey currentStarsOnLevel(int level);
IntKey bestStarsOnLevel(int level);
StringKey gotPriceStar(int star, int level);  // "gotPriceStar" i "Level" n
IntKey starsCountedOnLevel(int level);        // "S" n, kept by the star panel
StringKey levelUNDAMAGED(int level);          // n "UNDAMAGED", and so on
StringKey levelPRISTINE(int level);
StringKey levelPACIFIST(int level);
StringKey levelHARDCORE(int level);
StringKey levelCOLLECTOR(int level);

// Per bus b.
StringKey busBought(int bus);  // b alone
StringKey busDEFAULT(int bus);
StringKey busFIRST(int bus);
StringKey busSECOND(int bus);
IntKey currentAlteration(int bus);
IntKey busHEALTH(int bus);
IntKey busSPEED(int bus);
IntKey busRELOADTIME(int bus);
IntKey busBLASTRADIUS(int bus);
// Per level n: the VIP chest of a three-star win has been paid (marker 1).
IntKey VipChestLevel(int level);

// The older mission board: group 1..3 (group 1 has no prefix), slot 1..3.
StringKey currentMission(int group, int slot);
IntKey currentMissionLevel(int group, int slot);
StringKey task(int group, int slot);
StringKey stats(int group, int slot);
StringKey reward(int group, int slot);
FloatKey Cvalue(int group, int slot);  // "C" k "value"

// Stored values with a meaning, compared exactly.
inline constexpr std::string_view kBought = "Bought";  // a bus or alteration is owned
inline constexpr std::string_view kOn = "ON";          // a settings switch
inline constexpr std::string_view kOff = "OFF";
inline constexpr std::string_view kTrue = "true";  // mission states and star prizes
inline constexpr std::string_view kFalse = "false";
inline constexpr std::string_view kOpened = "TRUE";  // a mission card has had its first task
inline constexpr std::string_view kDone = "DONE";    // a local achievement is earned

}  // namespace keys

extern template class PrefKey<int>;
extern template class PrefKey<float>;
extern template class PrefKey<std::string>;

}  // namespace pb
