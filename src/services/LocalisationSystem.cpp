/*
 * Looks keys up in one of two in-memory dictionaries, chosen by the current language, so a
 * language change needs no reload.
 */
#include "services/LocalisationSystem.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "services/CSVLoader.h"

namespace pb {

void LocalisationSystem::Init() {
    CSVLoader loader;
    loader.LoadCSV();
    localisedEN = loader.GetDictionaryValues("en");
    localisedRU = loader.GetDictionaryValues("ru");
    loader.ReportProblems();
    // Set whatever the loader found, so a missing table is not loaded again on every lookup.
    isInit = true;
}

std::string LocalisationSystem::GetLocalisedValue(const std::string& key) {
    if (!isInit) Init();
    const auto& dictionary = language == Language::Russian ? localisedRU : localisedEN;
    auto it = dictionary.find(key);
    // find() instead of operator[], so an unknown key is not added to the dictionary.
    return it == dictionary.end() ? std::string{} : it->second;
}

void LocalisationSystem::SetLanguageFromDevice() {
    if (Device::isRussian()) {
        language = Language::Russian;
        Log::info("system lang is russian");
    } else {
        language = Language::English;
        Log::info("system lang is en or another");
    }
}

void LocalisationSystem::Reset() {
    localisedEN.clear();
    localisedRU.clear();
    isInit = false;
}

}  // namespace pb
