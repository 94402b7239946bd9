#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pb {

// The named drawing layers, back to front. The content gives the list; the
// entry "UI" marks where the UI draws, so layers after it (the screen fade)
// cover the UI as well. A name that is not in the list draws in "Default".
class SortingLayers {
  public:
    static constexpr std::string_view kUi = "UI";
    static constexpr std::string_view kDefault = "Default";

    // The list before the content gives one: "Default", then "UI".
    static std::vector<std::string> defaults();
    static void set(std::vector<std::string> backToFront);
    static const std::vector<std::string>& names();
    // The layer's place in the order; -1 for a name that is not a layer.
    static int rank(std::string_view name);
    // The place of "UI" (the number of layers when there is none).
    static int uiRank();
    // The first layer, and the last one the UI draws over (tools that show
    // the world use them for their backdrop and their labels).
    static std::string backmost();
    static std::string frontmostUnderUi();
    // Changes whenever the order is set, so cached ranks can be refreshed.
    static uint32_t version();
};

}  // namespace pb
