#pragma once

#include <string>
#include <unordered_map>

namespace pb {

// The current text language and the two key-to-text dictionaries, built once
// per run from the localisation table on the first lookup.
class LocalisationSystem {
  public:
    enum class Language { English = 0, Russian = 1 };

    static inline Language language = Language::English;
    static inline std::unordered_map<std::string, std::string> localisedEN;
    static inline std::unordered_map<std::string, std::string> localisedRU;
    static inline bool isInit = false;

    // Loads the table and builds both dictionaries.
    static void Init();
    // The text of the key in the current language; empty when the key is not
    // in the table.
    static std::string GetLocalisedValue(const std::string& key);

    // Takes the language from the device (Russian, or English for any other
    // language), saying which in the log; the menu, the enemy introduction and
    // the battle set-up call it on every load.
    static void SetLanguageFromDevice();

    // Forgets the dictionaries, so the next lookup loads the table again
    // (tests, and tools that change the table).
    static void Reset();
};

}  // namespace pb
