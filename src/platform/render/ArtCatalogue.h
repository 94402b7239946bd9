#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Insets.h"

namespace pb {

// The list of pictures the atlas packs, read from the art folder: every
// <family>/catalogue.json ({"sprites": [{"name", "file", "pivot", "slice"}]})
// plus any baked picture that no catalogue names (pivot at its centre), so new
// art shows up before it is catalogued.
class ArtCatalogue {
  public:
    struct Entry {
        std::string name;  // "<family>/<name>"
        std::string path;  // the baked PNG
        Vec2 pivot{0.5f, 0.5f};
        Insets slice;
        bool listed = true;  // named by a catalogue (not just found on disk)
    };

    // Errors (unreadable catalogues, entries without a name) are logged with
    // the file they come from; the rest of the art is still read.
    static ArtCatalogue scan(const std::string& artDir);

    const std::vector<Entry>& entries() const { return entries_; }

  private:
    void add(Entry e);
    std::vector<Entry> entries_;
};

}  // namespace pb
