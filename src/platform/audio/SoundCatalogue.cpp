#include "platform/audio/SoundCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/audio/Synth.h"

namespace pb {
namespace {

using json = nlohmann::json;

// Bump when the synthesiser or sequencer changes how samples come out, so
// clips cached by an older build are rendered again.
constexpr const char* kEngineVersion = "pb-synth-3";

uint64_t fnv1a(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    try {
        return json::parse(in, nullptr, true, true);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace

double SoundCatalogue::Entry::seconds() const {
    return static_cast<double>(lengthSamples) / Synth::kSampleRate;
}

SoundCatalogue SoundCatalogue::load(const std::filesystem::path& catalogueFile,
                                    const std::filesystem::path& musicFile) {
    return fromJson(readJson(catalogueFile), readJson(musicFile));
}

SoundCatalogue SoundCatalogue::fromJson(const json& catalogue, const json& music) {
    SoundCatalogue cat;
    for (const auto& [name, tj] : music.at("tracks").items()) {
        auto track = MusicTrack::fromJson(name, tj);
        cat.tracks_.emplace(name, std::move(track));
    }
    std::map<std::string, std::string> trackText;
    for (const auto& [name, tj] : music.at("tracks").items())
        trackText[name] = tj.dump();

    // Recipes (and the text that shapes them) by entry name, so a variant can
    // build on any earlier entry, variants included.
    std::map<std::string, std::pair<SynthRecipe, std::string>> recipes;
    for (const auto& ej : catalogue.at("sounds")) {
        Entry e;
        e.name = ej.at("name").get<std::string>();
        try {
            e.volume = ej.value("volume", 1.0f);
            e.loop = ej.value("loop", false);
            e.isMusic = ej.value("isMusic", false);
            std::string shape;
            if (ej.contains("music")) {
                e.track = ej["music"].get<std::string>();
                const MusicTrack* t = cat.track(e.track);
                if (!t) throw std::runtime_error("unknown music track " + e.track);
                e.lengthSamples = t->loopSamples;
                shape = "music:" + trackText[e.track];
            } else if (ej.contains("variantOf")) {
                const std::string base = ej["variantOf"].get<std::string>();
                auto it = recipes.find(base);
                if (it == recipes.end())
                    throw std::runtime_error("variant of unknown or later entry " + base);
                const float pitch = ej.value("pitch", 1.0f);
                const float stretch = ej.value("stretch", 1.0f);
                const uint64_t seed = ej.value("seed", uint64_t{0});
                e.recipe = it->second.first.variant(pitch, stretch, seed);
                shape = it->second.second + "|variant:" + std::to_string(pitch) + ":" +
                        std::to_string(stretch) + ":" + std::to_string(seed);
            } else {
                e.recipe = SynthRecipe::fromJson(ej.at("recipe"));
                shape = "recipe:" + ej["recipe"].dump();
            }
            if (e.recipe) recipes[e.name] = {*e.recipe, shape};
            if (e.recipe) e.lengthSamples = Synth::lengthSamples(*e.recipe);
            e.hash = fnv1a(std::string(kEngineVersion) + "|" + shape);
        } catch (const std::exception& ex) {
            throw std::runtime_error("sound " + e.name + ": " + ex.what());
        }
        cat.entries_.push_back(std::move(e));
    }
    return cat;
}

const SoundCatalogue::Entry* SoundCatalogue::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const MusicTrack* SoundCatalogue::track(const std::string& name) const {
    auto it = tracks_.find(name);
    return it == tracks_.end() ? nullptr : &it->second;
}

}  // namespace pb
