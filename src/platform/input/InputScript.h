#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace pb {

// A plain-text list of timed input: touches, the joystick, named controls and
// the game's own words for its buttons (the format is written up in docs/input-script.md). --input
// replays one, --record writes one while playing, tests build them in code.
class InputScript {
  public:
    struct Entry {
        double time = 0;  // seconds since the script started
        InputEvent event;
    };

    // A word that stands for pressing one control, given by the game:
    // {"jump", "Jump"} makes the lines `jump down`, `jump up` and
    // `jump [SECONDS]`.
    struct Word {
        std::string word;
        std::string control;
    };
    using Words = std::vector<Word>;

    // Touches that `tap` makes use this id.
    static constexpr int kTapPointerId = 1;
    // The longest script: a week of play. Later times are refused.
    static constexpr double kMaxSeconds = 7 * 24 * 3600;
    // Touch positions are screen fractions; a finger dragged off the window
    // goes a little beyond, but no further than a screen past each edge.
    static constexpr double kMinFraction = -1;
    static constexpr double kMaxFraction = 2;

    // nullopt on a malformed line (also a number that is not finite or is out
    // of its range); `error` then says which line and why.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr,
                                            const Words& words = {});
    static std::optional<InputScript> loadFile(const std::string& path,
                                               std::string* error = nullptr,
                                               const Words& words = {});

    // One line of the format for an event at `time` (what --record writes).
    // Positions must be screen fractions.
    static std::string formatLine(double time, const InputEvent& event);

    const std::vector<Entry>& entries() const { return entries_; }
    void add(double time, InputEvent event);
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<Entry> entries_;  // in time order; equal times keep their order
};

}  // namespace pb
