/*
 * Reads a text script into input events ordered by time, and writes single events back as script
 * lines. parse takes one line at a time: it strips comments, reads the time, then turns the
 * command into one or more events through add, which keeps the list sorted. The first bad line
 * ends parsing with a message and no script. Commands with a duration put their closing event at a
 * later time, so it can land behind events from lines that follow.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pb {
namespace {

std::string_view trim(std::string_view s) {
    // Dropping the carriage return lets files with Windows line ends parse the same way.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string_view> split(std::string_view s) {
    // The words are views into the given text, which must outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Finite numbers only: "nan" and "inf" read as numbers to from_chars.
bool number(std::string_view s, double& out) {
    // from_chars takes no leading plus, which the script uses for relative times.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up, so "1.5s" is refused.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A word of the script as an error line may show it: control bytes and
// broken text would garble the line, and a long word says no more.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40))
        out += c >= 0x20 && c < 0x7f ? c : '?';
    return out;
}

bool within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

bool integer(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "1.5" fails because reading stops at the point; a value too large for int fails through the
    // error code.
    return ec == std::errc() && p == s.data() + s.size();
}

// Everything after the first `skip` words, as written (names may hold blanks).
std::string_view restAfter(std::string_view line, size_t skip) {
    // Only the ends are trimmed, so blanks inside a name survive: skipping two words of "2 press
    // Big Button" leaves "Big Button".
    size_t i = 0;
    for (size_t w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    return trim(line.substr(i));
}

std::string fixedWhole(double v) {
    char buf[32];
    // %g drops trailing zeros, so limits read naturally in messages: 0.5 rather than 0.5000.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

void InputScript::add(double time, InputEvent event) {
    Entry e{time, std::move(event)};
    // upper_bound inserts behind entries of equal time, so simultaneous events keep the order they
    // were added in. A press and release at the same moment rely on this.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), time,
                               [](double t, const Entry& x) { return t < x.time; });
    entries_.insert(at, std::move(e));
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error,
                                              const Words& words) {
    InputScript script;
    double last = 0;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        // The caller may pass no error string; the failure is then seen only from the empty
        // result.
        if (error) *error = "input script line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };

    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // The last line may lack its newline; the text then becomes empty and the loop ends.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // A hash starts a comment anywhere in a line, so a control name in a script cannot contain
        // one.
        if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        std::string_view line = trim(raw);
        if (line.empty()) continue;

        auto w = split(line);
        const std::string times = "times are seconds from 0 to " + fixedWhole(kMaxSeconds);
        double t = 0;
        // The line is not blank, so there is at least one word and it is not empty.
        if (!number(w[0], t) || t < 0) return fail("a line starts with its time in seconds");
        // A plus counts from the previous line's time: "1.0" followed by "+0.5" gives 1.5.
        // Absolute times may equal the last one, with a tiny allowance for rounding.
        if (w[0].front() == '+') {
            t += last;
        } else if (t + 1e-9 < last) {
            return fail("times must not go backwards");
        }
        // Checked after the relative time is added up, so a chain of plus lines cannot run past
        // the limit.
        if (t > kMaxSeconds) return fail(times);
        // This is the line's start, not the end of its duration. After "1 hold Fire 2", a "+0.5"
        // line happens at 1.5, during the hold.
        last = t;
        if (w.size() < 2) return fail("a time needs a command after it");
        std::string_view cmd = w[1];

        // Two numbers from lo to hi (screen fractions, or the joystick's axes).
        auto pair = [&](size_t i, Vec2& p, double lo, double hi) {
            double x = 0, y = 0;
            // The word count is tested first, because the second number is read at i + 1.
            if (w.size() <= i + 1 || !number(w[i], x) || !number(w[i + 1], y)) return false;
            if (!within(x, lo, hi) || !within(y, lo, hi)) return false;
            p = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        auto pos = [&](size_t i, Vec2& p) { return pair(i, p, kMinFraction, kMaxFraction); };
        // A duration that ends within the longest script.
        auto seconds = [&](std::string_view s, double& d) {
            // By now t is absolute, so the sum is the moment the action ends.
            return number(s, d) && d >= 0 && t + d <= kMaxSeconds;
        };
        auto hold = [&](size_t i, double& d) {
            // A missing duration is accepted as zero; the callers limit the number of words
            // themselves.
            d = 0;
            if (w.size() <= i) return true;
            return seconds(w[i], d);
        };
        const std::string xy = " (X and Y are screen fractions from " + fixedWhole(kMinFraction) +
                               " to " + fixedWhole(kMaxFraction) + ")";
        const std::string holdText = " (SECONDS from 0, ending by " + fixedWhole(kMaxSeconds) + ")";

        using K = InputEvent::Kind;
        if (cmd == "touch") {
            if (w.size() != 6) return fail("touch down|move|up ID X Y" + xy);
            K kind;
            if (w[2] == "down")
                kind = K::PointerDown;
            else if (w[2] == "move")
                kind = K::PointerMove;
            else if (w[2] == "up")
                kind = K::PointerUp;
            else
                return fail("touch down|move|up ID X Y" + xy);
            int id = 0;
            Vec2 p;
            // Negative ids are refused, as are positions outside the fraction range.
            if (!integer(w[3], id) || id < 0 || !pos(4, p))
                return fail("touch down|move|up ID X Y" + xy);
            // The final true marks the position as screen fractions, to be converted when the
            // event is applied.
            script.add(t, InputEvent::pointer(kind, id, p, true));
        } else if (cmd == "tap") {
            Vec2 p;
            double d = 0;
            if (w.size() < 4 || w.size() > 5 || !pos(2, p) || !hold(4, d))
                return fail("tap X Y [SECONDS]" + xy + holdText);
            script.add(t, InputEvent::pointer(K::PointerDown, kTapPointerId, p, true));
            // Without SECONDS both events share one time, and add keeps the touch down ahead of
            // the up.
            script.add(t + d, InputEvent::pointer(K::PointerUp, kTapPointerId, p, true));
        } else if (cmd == "drag") {
            // A finger pressed at the first point and drawn to the second in
            // even steps, one a frame, then lifted there.
            Vec2 a, b;
            double d = 0;
            if (w.size() < 6 || w.size() > 7 || !pos(2, a) || !pos(4, b) || !hold(6, d))
                return fail("drag X1 Y1 X2 Y2 [SECONDS]");
            // A drag needs time to move in, so a missing or zero duration becomes a quarter of a
            // second.
            if (d <= 0) d = 0.25;
            // Sixty steps a second: 0.25 seconds gives 15. Very short drags still get two, a
            // middle point and the end.
            int steps = std::max(2, static_cast<int>(d * 60));
            script.add(t, InputEvent::pointer(K::PointerDown, kTapPointerId, a, true));
            for (int i = 1; i <= steps; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(steps);
                // Counting from 1 to steps means the last move lands exactly on the second point,
                // at t + d.
                script.add(t + d * f, InputEvent::pointer(K::PointerMove, kTapPointerId,
                                                          a + (b - a) * f, true));
            }
            // The lift comes a sixtieth of a second after the last move, leaving that move a step
            // of its own.
            script.add(t + d + 1.0 / 60, InputEvent::pointer(K::PointerUp, kTapPointerId, b, true));
        } else if (cmd == "wheel") {
            Vec2 p;
            double amount = 0;
            if (w.size() != 5 || !pos(2, p) || !number(w[4], amount))
                return fail("wheel X Y AMOUNT");
            script.add(t, InputEvent::wheel(p, {0, static_cast<float>(amount)}, true));
        } else if (cmd == "joystick") {
            Vec2 p;
            if (w.size() != 4 || !pair(2, p, -1, 1)) return fail("joystick X Y, each from -1 to 1");
            // The stick keeps this direction until another stick event; "joystick 0 0" lets go.
            script.add(t, InputEvent::stick(p));
        } else if (cmd == "press" || cmd == "release" || cmd == "click") {
            std::string name(restAfter(line, 2));
            if (name.empty()) return fail(std::string(cmd) + " NAME");
            // A click passes both tests and adds press, then release, at the same time.
            if (cmd != "release") script.add(t, InputEvent::controlEvent(K::ControlPress, name));
            if (cmd != "press") script.add(t, InputEvent::controlEvent(K::ControlRelease, name));
        } else if (cmd == "hold") {
            double d = 0;
            // The last word is the duration, and everything between it and the command is the
            // name, so at least four words are needed.
            if (w.size() < 4 || !seconds(w.back(), d)) return fail("hold NAME SECONDS" + holdText);
            std::string_view all = restAfter(line, 2);
            // Cuts the duration off the end by its length: "Big Button 1.5" loses three characters
            // and then the blank, leaving "Big Button".
            std::string name(trim(all.substr(0, all.size() - w.back().size())));
            script.add(t, InputEvent::controlEvent(K::ControlPress, name));
            script.add(t + d, InputEvent::controlEvent(K::ControlRelease, name));
        } else if (cmd == "focus") {
            if (w.size() != 3 || w[2] != "lost") return fail("focus lost");
            script.add(t, InputEvent::focusLost());
        } else if (auto word = std::find_if(words.begin(), words.end(),
                                            [&](const Word& x) { return x.word == cmd; });
                   word != words.end()) {
            // The caller's own words are looked up last, so a built-in command of the same
            // spelling wins.
            const std::string& name = word->control;
            double d = 0;
            // "down" and "up" are tested before the third word is read as a duration. With no
            // third word the control is pressed and released at the same time.
            if (w.size() == 3 && w[2] == "down") {
                script.add(t, InputEvent::controlEvent(K::ControlPress, name));
            } else if (w.size() == 3 && w[2] == "up") {
                script.add(t, InputEvent::controlEvent(K::ControlRelease, name));
            } else if (w.size() <= 3 && hold(2, d)) {
                script.add(t, InputEvent::controlEvent(K::ControlPress, name));
                script.add(t + d, InputEvent::controlEvent(K::ControlRelease, name));
            } else {
                return fail(word->word + " down|up|[SECONDS]" + holdText);
            }
        } else {
            return fail("unknown command '" + printable(cmd) + "'");
        }
    }
    return script;
}

std::optional<InputScript> InputScript::loadFile(const std::string& path, std::string* error,
                                                 const Words& words) {
    // Binary mode passes the bytes on unchanged; parse deals with the line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "Could not read the input script " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The temporary text lasts until parse returns, and the events hold their own copies of names.
    // An empty file gives an empty script, not an error.
    return parse(ss.str(), error, words);
}

// Writes a line in the form parse reads, with an absolute time. Positions are written as the event
// holds them, while parse takes them for fractions, so the event should carry fractions. Source,
// key detail and the canceled flag have no place in the format and are dropped.
std::string InputScript::formatLine(double time, const InputEvent& e) {
    // Four decimals round the time: a sixtieth of a second becomes 0.0167.
    std::string out = fixed(time) + " ";
    using K = InputEvent::Kind;
    auto xy = [](Vec2 p) { return fixed(p.x) + " " + fixed(p.y); };
    switch (e.kind) {
        case K::PointerDown:
            return out + "touch down " + std::to_string(e.pointerId) + " " + xy(e.position);
        case K::PointerMove:
            return out + "touch move " + std::to_string(e.pointerId) + " " + xy(e.position);
        case K::PointerUp:
            return out + "touch up " + std::to_string(e.pointerId) + " " + xy(e.position);
        case K::ControlPress:
            return out + "press " + e.control;
        case K::ControlRelease:
            return out + "release " + e.control;
        case K::StickAxis:
            return out + "joystick " + xy(e.axis);
        case K::FocusLost:
            return out + "focus lost";
        case K::Wheel:
            // Only the vertical amount is written, matching the single AMOUNT parse accepts.
            return out + "wheel " + xy(e.position) + " " + fixed(e.axis.y);
    }
    return out;
}

}  // namespace pb
