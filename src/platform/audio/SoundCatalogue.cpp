/*
 * Builds the list of named sounds from two JSON documents and gives each sound a length and a hash
 * without rendering it. The music tracks are parsed first, because entries look them up by name;
 * the entries then follow in list order, each taking its samples from a track, from an earlier
 * entry's recipe or from a recipe of its own. A bad value stops the whole load with an exception
 * that names the track or sound concerned.
 */
#include "platform/audio/SoundCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/audio/JsonNumbers.h"
#include "platform/audio/Synth.h"

namespace pb {
namespace {

using json = nlohmann::json;

// Bump when the synthesiser or sequencer changes how samples come out, so
// clips cached by an older build are rendered again.
constexpr const char* kEngineVersion = "pb-synth-4";

uint64_t fnv1a(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned char so that bytes above 127 are not sign-extended, which would make the
    // hash depend on whether the platform's char is signed.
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
        // The last two arguments make the parser throw on bad input and skip comments in the file.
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
    if (!music.is_object() || !music.contains("tracks") || !music["tracks"].is_object())
        throw std::runtime_error("the music needs an object \"tracks\"");
    std::map<std::string, std::string> trackText;
    for (const auto& [name, tj] : music["tracks"].items()) {
        try {
            cat.tracks_.emplace(name, MusicTrack::fromJson(name, tj));
        } catch (const std::exception& ex) {
            throw std::runtime_error("music track " + name + ": " + ex.what());
        }
        // dump() writes object keys in sorted order and without spacing, so re-indenting the music
        // file leaves the hashes alone, while a changed value alters them.
        trackText[name] = tj.dump();
    }

    if (!catalogue.is_object() || !catalogue.contains("sounds") || !catalogue["sounds"].is_array())
        throw std::runtime_error("the catalogue needs a list \"sounds\"");
    // Recipes (and the text that shapes them) by entry name, so a variant can
    // build on any earlier entry, variants included.
    std::map<std::string, std::pair<SynthRecipe, std::string>> recipes;
    // Counts from 1 and stands in for the name in errors about entries whose name cannot be read.
    size_t index = 0;
    for (const auto& ej : catalogue["sounds"]) {
        ++index;
        Entry e;
        try {
            if (!ej.is_object() || !ej.contains("name"))
                throw std::runtime_error("an entry needs a name");
            e.name = jsonnum::string(ej["name"], "name");
        } catch (const std::exception& ex) {
            throw std::runtime_error("sound " + std::to_string(index) + ": " + ex.what());
        }
        try {
            e.volume = jsonnum::number(ej, "volume", 1.0f, 0, 1);
            e.loop = jsonnum::flag(ej, "loop", false);
            e.isMusic = jsonnum::flag(ej, "isMusic", false);
            std::string shape;
            if (ej.contains("music")) {
                e.track = jsonnum::string(ej["music"], "music");
                const MusicTrack* t = cat.track(e.track);
                if (!t) throw std::runtime_error("unknown music track " + e.track);
                e.lengthSamples = t->loopSamples;
                shape = "music:" + trackText[e.track];
            } else if (ej.contains("variantOf")) {
                const std::string base = jsonnum::string(ej["variantOf"], "variantOf");
                auto it = recipes.find(base);
                if (it == recipes.end())
                    throw std::runtime_error("variant of unknown or later entry " + base);
                const float pitch = jsonnum::number(ej, "pitch", 1.0f, 0.01, 16);
                const float stretch = jsonnum::number(ej, "stretch", 1.0f, 0.01, 16);
                const uint64_t seed = jsonnum::seed(ej, "seed", 0);
                e.recipe = it->second.first.variant(pitch, stretch, seed);
                // Checked again for the variant, because stretching can lengthen a base that was
                // itself within the limit.
                if (e.recipe->seconds() > SynthRecipe::kMaxSeconds)
                    throw std::runtime_error("a sound must end within " +
                                             jsonnum::text(SynthRecipe::kMaxSeconds) + " seconds");
                // The base's whole text is carried along, so editing a base also changes the hash
                // of every variant built on it. A variant at pitch 2 with the other defaults
                // appends "|variant:2.000000:1.000000:0".
                shape = it->second.second + "|variant:" + std::to_string(pitch) + ":" +
                        std::to_string(stretch) + ":" + std::to_string(seed);
            } else {
                if (!ej.contains("recipe")) throw std::runtime_error("no recipe, variant or music");
                e.recipe = SynthRecipe::fromJson(ej["recipe"]);
                shape = "recipe:" + ej["recipe"].dump();
            }
            // Stored only once complete, so an entry cannot be a variant of itself. If a name
            // repeats, later variants build on the newest recipe of that name. Music entries are
            // not stored and cannot serve as a base.
            if (e.recipe) recipes[e.name] = {*e.recipe, shape};
            if (e.recipe) e.lengthSamples = Synth::lengthSamples(*e.recipe);
            // Name, volume and the loop and music flags stay out of the hash because they do not
            // shape the samples; changing them leaves it as it was.
            e.hash = fnv1a(std::string(kEngineVersion) + "|" + shape);
        } catch (const std::exception& ex) {
            throw std::runtime_error("sound " + e.name + ": " + ex.what());
        }
        cat.entries_.push_back(std::move(e));
    }
    return cat;
}

// The pointer refers into entries_, so it lasts only as long as this catalogue does.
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
