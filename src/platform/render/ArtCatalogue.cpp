/*
 * Walks an art folder one level deep and turns it into a flat list of sprite entries. scan visits
 * the family folders in sorted order; in each it first reads catalogue.json and hands its sprites
 * to add, then sweeps the same folder for PNGs the catalogue did not use. The sweep has to come
 * second, because it relies on the finished set of listed file names. Where two entries share a
 * name, the earlier one stays.
 */
#include "platform/render/ArtCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace pb {

namespace {

namespace fs = std::filesystem;

// The art is drawn as SVG and baked to PNG beside it under the same name.
std::string bakedPath(const fs::path& dir, const std::string& file) {
    // "orc.svg" in art/units gives art/units/orc.png. Any other extension is kept as written.
    fs::path p = dir / file;
    if (p.extension() == ".svg") p.replace_extension(".png");
    return p.string();
}

// Directory iteration has no defined order, so the paths are sorted to give the same catalogue
// order on every machine. A folder that cannot be opened yields an empty list, because the error
// code replaces the exception.
std::vector<fs::path> sortedEntries(const fs::path& dir, bool wantDirs) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (wantDirs ? e.is_directory() : e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void ArtCatalogue::add(Entry e) {
    auto same = [&](const Entry& o) { return o.name == e.name; };
    if (std::any_of(entries_.begin(), entries_.end(), same)) {
        Log::error("The sprite " + e.name + " is catalogued twice; the first one is used");
        return;
    }
    entries_.push_back(std::move(e));
}

ArtCatalogue ArtCatalogue::scan(const std::string& artDir) {
    ArtCatalogue cat;
    fs::path root(artDir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Log::error("The art folder is missing: " + artDir);
        return cat;
    }
    std::vector<fs::path> families = sortedEntries(root, true);
    for (const fs::path& dir : families) {
        std::string family = dir.filename().string();
        std::set<std::string> listedFiles;
        fs::path catalogue = dir / "catalogue.json";
        if (fs::is_regular_file(catalogue, ec)) {
            std::ifstream in(catalogue);
            // With exceptions turned off, broken JSON comes back as a discarded value, which has
            // to be tested before anything else is asked of it.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.is_object() || !j.contains("sprites") ||
                !j["sprites"].is_array()) {
                Log::error("The art catalogue " + catalogue.string() +
                           " cannot be read (it needs {\"sprites\": [...]})");
            } else {
                int index = 0;
                for (const auto& s : j["sprites"]) {
                    // Counts from 1 and includes skipped entries, so the number in the log is the
                    // entry's position in the file.
                    ++index;
                    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                        !s.contains("file") || !s["file"].is_string()) {
                        Log::error("Entry " + std::to_string(index) + " of " + catalogue.string() +
                                   " has no name or file");
                        continue;
                    }
                    Entry e;
                    e.name = s["name"].get<std::string>();
                    std::string file = s["file"].get<std::string>();
                    e.path = bakedPath(dir, file);
                    // Uses the baked name, so an entry for orc.svg also hides orc.png from the
                    // sweep below. It is recorded even when add refuses the entry as a duplicate;
                    // otherwise the picture would return as an unlisted one.
                    listedFiles.insert(fs::path(e.path).filename().string());
                    // A value that is not a number counts as 0 instead of making get throw.
                    auto number = [](const nlohmann::json& v) {
                        return v.is_number() ? v.get<float>() : 0.f;
                    };
                    // A pivot of the wrong shape is ignored and leaves the default centre, 0.5,
                    // 0.5; slice is treated alike.
                    if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2)
                        e.pivot = {number(s["pivot"][0]), number(s["pivot"][1])};
                    if (s.contains("slice") && s["slice"].is_array() && s["slice"].size() == 4)
                        e.slice = {number(s["slice"][0]), number(s["slice"][1]),
                                   number(s["slice"][2]), number(s["slice"][3])};
                    cat.add(std::move(e));
                }
            }
        }
        // Baked pictures nobody has catalogued yet.
        for (const fs::path& f : sortedEntries(dir, false)) {
            if (f.extension() != ".png" || listedFiles.count(f.filename().string())) continue;
            Entry e;
            e.name = family + "/" + f.stem().string();
            e.path = f.string();
            e.listed = false;
            // Checked here and not through add, so a name that is already taken is passed over
            // without an error.
            auto same = [&](const Entry& o) { return o.name == e.name; };
            if (std::none_of(cat.entries_.begin(), cat.entries_.end(), same))
                cat.entries_.push_back(std::move(e));
        }
    }
    return cat;
}

}  // namespace pb
