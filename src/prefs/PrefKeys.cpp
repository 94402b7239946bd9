/*
 * Holds the list of stored names, as fixed names or patterns with placeholders, and works with it
 * in both directions. piecesOf splits a pattern; matches tests a given name against the pieces for
 * find, and expandInto generates names from them for expand and firstRunNames. The builders at the
 * end join text and numbers into keys without consulting the list, so their spelling has to agree
 * with the patterns. A key's accessors pass its name to the Prefs function for its type.
 */
#include "prefs/PrefKeys.h"

#include <charconv>
#include <initializer_list>

#include "platform/store/PreferenceStore.h"

namespace pb {

// ---- the list -------------------------------------------------------------------

namespace {

// Turns the C++ type written in a fixed-key line into the PrefType its key reports, so the two
// cannot differ.
template <class T>
constexpr PrefType typeOf() {
    return PrefKey<T>::type();
}

using FR = FirstRunValue;

// The constant's own name becomes the stored name: the Coins line yields {"Coins", PrefType::Int,
// FirstRunValue::of(100)}. Renaming a constant therefore changes the stored key.
#define PB_PREF_LIST_ENTRY(name, type, firstRun) PrefKeyInfo{#name, typeOf<type>(), firstRun},

// find returns the first entry that matches, so two patterns must not cover the same name. Levels
// 1 to 4 are also bus numbers, and only the different suffixes keep "{level}..." and "{bus}..."
// names apart.
constexpr PrefKeyInfo kList[] = {
    PB_PREF_FIXED_KEYS(PB_PREF_LIST_ENTRY)
    // per level
    {"currentStarsOnLevel{level}", PrefType::Int, FR::of(0)},
    {"bestStarsOnLevel{level}", PrefType::Int, FR::of(0)},
    {"gotPriceStar{star}Level{level}", PrefType::String, FR::absent()},
    {"S{level}", PrefType::Int, FR::absent()},
    {"{level}UNDAMAGED", PrefType::String, FR::absent()},
    {"{level}PRISTINE", PrefType::String, FR::absent()},
    {"{level}PACIFIST", PrefType::String, FR::absent()},
    {"{level}HARDCORE", PrefType::String, FR::absent()},
    {"{level}COLLECTOR", PrefType::String, FR::absent()},
    {"VipChestLevel{level}", PrefType::Int, FR::absent()},
    // per bus; a fresh installation owns bus 0 and every bus's first alteration
    {"{bus}", PrefType::String, FR::of(keys::kBought, 0)},
    {"{bus}DEFAULT", PrefType::String, FR::of(keys::kBought)},
    {"{bus}FIRST", PrefType::String, FR::absent()},
    {"{bus}SECOND", PrefType::String, FR::absent()},
    {"{bus}currentAlteration", PrefType::Int, FR::of(0)},
    {"{bus}HEALTH", PrefType::Int, FR::absent()},
    {"{bus}SPEED", PrefType::Int, FR::absent()},
    {"{bus}RELOADTIME", PrefType::Int, FR::absent()},
    {"{bus}BLASTRADIUS", PrefType::Int, FR::absent()},
    // the older mission board
    {"{group}currentMission{slot}", PrefType::String, FR::absent()},
    {"{group}currentMission{slot}level", PrefType::Int, FR::absent()},
    {"{group}task{slot}", PrefType::String, FR::absent()},
    {"{group}stats{slot}", PrefType::String, FR::absent()},
    {"{group}reward{slot}", PrefType::String, FR::absent()},
    {"{group}C{slot}value", PrefType::Float, FR::absent()},
};

#undef PB_PREF_LIST_ENTRY

// The numbers a placeholder may take, both ends included. Matching and expanding use the same
// range.
struct Placeholder {
    std::string_view name;
    int first, last;
};

constexpr Placeholder kPlaceholders[] = {
    {"level", 1, keys::kLevels},
    {"bus", 0, keys::kBuses - 1},
    {"star", 1, 3},
    {"slot", 1, 3},
    {"group", 1, 3},  // written as "", "2", "3"
};

const Placeholder* placeholder(std::string_view name) {
    for (const Placeholder& p : kPlaceholders)
        if (p.name == name) return &p;
    return nullptr;
}

// Group 1 is written as nothing, so "task2" is slot 2 of group 1 and "2task2" is slot 2 of group
// 2.
std::string numberText(std::string_view placeholderName, int n) {
    if (placeholderName == "group") return n == 1 ? std::string() : std::to_string(n);
    return std::to_string(n);
}

// One piece of a pattern: literal text, or a placeholder.
struct Piece {
    // A view into the pattern, which must outlive the piece.
    std::string_view text;
    const Placeholder* number = nullptr;
};

// "{group}task{slot}" becomes three pieces: the group number, the text "task" and the slot number.
// Each opening brace needs its closing one, and the name between them has to be in kPlaceholders,
// because a piece without a number is taken as literal text.
std::vector<Piece> piecesOf(std::string_view pattern) {
    std::vector<Piece> out;
    while (!pattern.empty()) {
        size_t open = pattern.find('{');
        if (open != 0) {
            out.push_back({pattern.substr(0, open)});
            // No brace is left, so the piece just added was the whole rest.
            if (open == std::string_view::npos) break;
            pattern.remove_prefix(open);
        }
        size_t close = pattern.find('}');
        out.push_back({{}, placeholder(pattern.substr(1, close - 1))});
        pattern.remove_prefix(close + 1);
    }
    return out;
}

// The leading number of `s` as a placeholder writes it (decimal, no leading
// zero), or -1 with nothing taken.
int takeNumber(std::string_view& s) {
    size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9')
        ++digits;
    // Refusing leading zeros gives each number one spelling, so "07UNDAMAGED" is not level 7,
    // while a lone "0" passes for bus 0. Nine digits at most keep the value within an int.
    if (digits == 0 || (digits > 1 && s[0] == '0') || digits > 9) return -1;
    int n = 0;
    std::from_chars(s.data(), s.data() + digits, n);
    s.remove_prefix(digits);
    return n;
}

// Matches the rest of the name against the pieces from i on, and succeeds only if both run out
// together. "12UNDAMAGED" gives 12 to {level} and the rest to the text; against "{bus}" it fails,
// as 12 is above 4.
bool matches(std::string_view name, const std::vector<Piece>& pieces, size_t i) {
    if (i == pieces.size()) return name.empty();
    const Piece& p = pieces[i];
    if (!p.number) {
        if (!name.starts_with(p.text)) return false;
        return matches(name.substr(p.text.size()), pieces, i + 1);
    }
    // A group can be empty text, which takeNumber cannot read, so each prefix is tried in turn.
    // For "2task1" the empty prefix leaves "2task1", which does not start with "task"; prefix "2"
    // leaves "task1", which fits.
    if (p.number->name == "group") {
        for (int g = p.number->first; g <= p.number->last; ++g) {
            std::string prefix = numberText("group", g);
            if (name.starts_with(prefix) && matches(name.substr(prefix.size()), pieces, i + 1))
                return true;
        }
        return false;
    }
    int n = takeNumber(name);
    // A failed read gives -1, which is below the start of every range and so is rejected here too.
    if (n < p.number->first || n > p.number->last) return false;
    return matches(name, pieces, i + 1);
}

// Appends to out each name the pieces from i on can form after prefix, with the last placeholder
// changing fastest. prefix is one buffer shared by the whole recursion, and each call returns it
// at the length it had on entry. A non-negative only is compared with every placeholder in the
// pattern, so it suits patterns with a single one.
void expandInto(const std::vector<Piece>& pieces, size_t i, std::string& prefix, int only,
                std::vector<std::string>& out) {
    if (i == pieces.size()) {
        out.push_back(prefix);
        return;
    }
    const Piece& p = pieces[i];
    size_t keep = prefix.size();
    if (!p.number) {
        prefix += p.text;
        expandInto(pieces, i + 1, prefix, only, out);
    } else {
        for (int n = p.number->first; n <= p.number->last; ++n) {
            if (only >= 0 && n != only) continue;
            prefix += numberText(p.number->name, n);
            expandInto(pieces, i + 1, prefix, only, out);
            // Drops this number before the next is tried, or "1" would be followed by "12" instead
            // of "2".
            prefix.resize(keep);
        }
    }
    prefix.resize(keep);
}

}  // namespace

std::span<const PrefKeyInfo> PrefKeys::list() {
    return kList;
}

const PrefKeyInfo* PrefKeys::find(std::string_view name) {
    // Patterns are split again on each call, and a name that is not listed goes through the whole
    // list.
    for (const PrefKeyInfo& e : kList)
        if (matches(name, piecesOf(e.pattern), 0)) return &e;
    return nullptr;
}

std::vector<std::string> PrefKeys::expand(const PrefKeyInfo& entry) {
    std::vector<std::string> out;
    std::string prefix;
    expandInto(piecesOf(entry.pattern), 0, prefix, -1, out);
    return out;
}

// Empty for a key that is not written at first run. "{bus}" is limited to bus 0 and gives just
// "0", while "{bus}DEFAULT" gives all five names.
std::vector<std::string> PrefKeys::firstRunNames(const PrefKeyInfo& entry) {
    std::vector<std::string> out;
    if (entry.firstRun.kind == FirstRunValue::Kind::Absent) return out;
    std::string prefix;
    expandInto(piecesOf(entry.pattern), 0, prefix, entry.firstRun.onlyFor, out);
    return out;
}

// Only writes and never erases: keys listed as absent are skipped, so old values of theirs survive
// unless the store was cleared before.
void PrefKeys::writeFirstRunValues(bool hapticsSupported) {
    for (const PrefKeyInfo& e : kList) {
        const FirstRunValue& v = e.firstRun;
        for (const std::string& name : firstRunNames(e)) {
            // Has to come before the value tests: a haptics entry carries the variant's default,
            // int 0, and would otherwise be stored as a number.
            if (v.kind == FirstRunValue::Kind::HapticsSwitch)
                Prefs::setString(name, hapticsSupported ? keys::kOn : keys::kOff);
            else if (auto* i = std::get_if<int>(&v.value))
                Prefs::setInt(name, *i);
            else if (auto* f = std::get_if<float>(&v.value))
                Prefs::setFloat(name, *f);
            else
                Prefs::setString(name, std::get<std::string_view>(v.value));
        }
    }
}

std::string_view PrefKeys::typeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "";
}

// ---- keys ----------------------------------------------------------------------

namespace detail {

// Builds the composed keys, which only the builders below may do.
struct KeyComposer {
    // One piece of a name, converted implicitly so that builders can write {"S", level}. Literals
    // need the const char* constructor, since C++ does not chain two user-defined conversions
    // through string_view.
    struct Part {
        Part(const char* t) : text(t) {}            // NOLINT: the parts read as a list
        Part(std::string_view t) : text(t) {}       // NOLINT
        Part(int n) : number(n), isNumber(true) {}  // NOLINT
        std::string_view text;
        int number = 0;
        bool isNumber = false;
    };

    // Joins the parts in order, so {2, "FIRST"} gives "2FIRST". PrefKey's public constructor works
    // only at compile time; names made at run time start from the private empty key, open to this
    // struct as a friend.
    template <class T>
    static PrefKey<T> make(std::initializer_list<Part> parts) {
        PrefKey<T> key;
        for (const Part& p : parts) {
            if (!p.isNumber) {
                key.append(p.text);
                continue;
            }
            // An int takes at most 11 characters with its sign, so the conversion cannot run out
            // of room. The longest composed name, gotPriceStar with two such numbers, has 39
            // characters and fits kCapacity.
            char digits[16];
            auto end = std::to_chars(digits, digits + sizeof digits, p.number).ptr;
            key.append({digits, static_cast<size_t>(end - digits)});
        }
        return key;
    }
};

}  // namespace detail

// Gives a typed key only after the list has confirmed both name and type: "Coins" passes here, but
// listedString refuses it.
std::optional<IntKey> PrefKeys::listedInt(std::string_view name) {
    const PrefKeyInfo* listed = find(name);
    if (!listed || listed->type != PrefType::Int) return std::nullopt;
    return detail::KeyComposer::make<int>({name});
}

// Composed names pass as well: "2FIRST" is found through "{bus}FIRST".
std::optional<StringKey> PrefKeys::listedString(std::string_view name) {
    const PrefKeyInfo* listed = find(name);
    if (!listed || listed->type != PrefType::String) return std::nullopt;
    return detail::KeyComposer::make<std::string>({name});
}

// The type is settled at compile time, so each instantiation contains just one of the three reads.
template <class T>
T PrefKey<T>::get() const {
    if constexpr (std::is_same_v<T, int>)
        return Prefs::getInt(name());
    else if constexpr (std::is_same_v<T, float>)
        return Prefs::getFloat(name());
    else
        return Prefs::getString(name());
}

// String keys take a string_view, so constants such as kOn can be passed without building a
// std::string.
template <class T>
void PrefKey<T>::set(
    std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T> value) const {
    if constexpr (std::is_same_v<T, int>)
        Prefs::setInt(name(), value);
    else if constexpr (std::is_same_v<T, float>)
        Prefs::setFloat(name(), value);
    else
        Prefs::setString(name(), value);
}

// Tells a stored 0 or "" from an absent key, which get cannot do; one-time markers depend on it.
template <class T>
bool PrefKey<T>::exists() const {
    return Prefs::hasKey(name());
}

template <class T>
int PrefKey<T>::add(int amount) const requires std::is_same_v<T, int> {
    return Prefs::addInt(name(), amount);
}

// The member bodies are defined only in this source, and the header declares these instantiations
// extern. Another value type would need a line in both places, besides the header's assertion and
// type().
template class PrefKey<int>;
template class PrefKey<float>;
template class PrefKey<std::string>;

namespace keys {

using detail::KeyComposer;

namespace {

// Has to give the same prefixes as numberText, or find would miss the keys built with it. Any
// group other than 2 or 3 gets no prefix and so shares group 1's keys.
std::string_view groupPrefix(int group) {
    switch (group) {
        case 2:
            return "2";
        case 3:
            return "3";
        default:
            return "";
    }
}

}  // namespace

// Like the other builders, this does not check its number: level 41 still gives a key, but one
// that find does not know.
IntKey currentStarsOnLevel(int level) {
    return KeyComposer::make<int>({"currentStarsOnLevel", level});
}
IntKey bestStarsOnLevel(int level) {
    return KeyComposer::make<int>({"bestStarsOnLevel", level});
}
// The star comes first: gotPriceStar(2, 7) is "gotPriceStar2Level7".
StringKey gotPriceStar(int star, int level) {
    return KeyComposer::make<std::string>({"gotPriceStar", star, "Level", level});
}
IntKey starsCountedOnLevel(int level) {
    return KeyComposer::make<int>({"S", level});
}
StringKey levelUNDAMAGED(int level) {
    return KeyComposer::make<std::string>({level, "UNDAMAGED"});
}
StringKey levelPRISTINE(int level) {
    return KeyComposer::make<std::string>({level, "PRISTINE"});
}
StringKey levelPACIFIST(int level) {
    return KeyComposer::make<std::string>({level, "PACIFIST"});
}
StringKey levelHARDCORE(int level) {
    return KeyComposer::make<std::string>({level, "HARDCORE"});
}
StringKey levelCOLLECTOR(int level) {
    return KeyComposer::make<std::string>({level, "COLLECTOR"});
}

// The name is the bare number, "3" for bus 3.
StringKey busBought(int bus) {
    return KeyComposer::make<std::string>({bus});
}
StringKey busDEFAULT(int bus) {
    return KeyComposer::make<std::string>({bus, "DEFAULT"});
}
StringKey busFIRST(int bus) {
    return KeyComposer::make<std::string>({bus, "FIRST"});
}
StringKey busSECOND(int bus) {
    return KeyComposer::make<std::string>({bus, "SECOND"});
}
IntKey currentAlteration(int bus) {
    return KeyComposer::make<int>({bus, "currentAlteration"});
}
IntKey busHEALTH(int bus) {
    return KeyComposer::make<int>({bus, "HEALTH"});
}
IntKey busSPEED(int bus) {
    return KeyComposer::make<int>({bus, "SPEED"});
}
IntKey busRELOADTIME(int bus) {
    return KeyComposer::make<int>({bus, "RELOADTIME"});
}
IntKey busBLASTRADIUS(int bus) {
    return KeyComposer::make<int>({bus, "BLASTRADIUS"});
}
IntKey VipChestLevel(int level) {
    return KeyComposer::make<int>({"VipChestLevel", level});
}

// currentMission(2, 3) is "2currentMission3" and currentMission(1, 3) is "currentMission3";
// currentMissionLevel adds "level" to the same name.
StringKey currentMission(int group, int slot) {
    return KeyComposer::make<std::string>({groupPrefix(group), "currentMission", slot});
}
IntKey currentMissionLevel(int group, int slot) {
    return KeyComposer::make<int>({groupPrefix(group), "currentMission", slot, "level"});
}
StringKey task(int group, int slot) {
    return KeyComposer::make<std::string>({groupPrefix(group), "task", slot});
}
StringKey stats(int group, int slot) {
    return KeyComposer::make<std::string>({groupPrefix(group), "stats", slot});
}
StringKey reward(int group, int slot) {
    return KeyComposer::make<std::string>({groupPrefix(group), "reward", slot});
}
// Cvalue(3, 1) is "3C1value", a float as its pattern in the list says.
FloatKey Cvalue(int group, int slot) {
    return KeyComposer::make<float>({groupPrefix(group), "C", slot, "value"});
}

}  // namespace keys

}  // namespace pb
