/*
 * Keeps one process-wide list of layer names and answers questions about places in it, a place
 * being the index in the list.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>

namespace pb {

namespace {
struct State {
    std::vector<std::string> names = SortingLayers::defaults();
    uint32_t version = 1;
};
// Built on first use, so other static initialisers may already call in.
State& state() {
    static State s;
    return s;
}
}  // namespace

std::vector<std::string> SortingLayers::defaults() {
    return {std::string(kDefault), std::string(kUi)};
}

void SortingLayers::set(std::vector<std::string> backToFront) {
    state().names = std::move(backToFront);
    ++state().version;
}

const std::vector<std::string>& SortingLayers::names() {
    return state().names;
}

int SortingLayers::rank(std::string_view name) {
    const auto& n = state().names;
    auto it = std::find(n.begin(), n.end(), name);
    return it == n.end() ? -1 : static_cast<int>(it - n.begin());
}

int SortingLayers::uiRank() {
    int r = rank(kUi);
    return r < 0 ? static_cast<int>(state().names.size()) : r;
}

std::string SortingLayers::backmost() {
    const auto& n = state().names;
    return n.empty() ? std::string(kDefault) : n.front();
}

// With "Back", "World", "UI" the UI's place is 2 and the answer is "World". Without "UI" it is the
// last name; with "UI" first, or an empty list, it is "Default".
std::string SortingLayers::frontmostUnderUi() {
    int r = uiRank();
    return r > 0 ? state().names[static_cast<size_t>(r) - 1] : std::string(kDefault);
}

uint32_t SortingLayers::version() {
    return state().version;
}

}  // namespace pb
