/*
 * Turns the argument list into Options or a single error line. parseCommandLine walks the
 * arguments once, handing values to the strict number, text and --set parsers, and stops at the
 * first fault. The disk is looked at only afterwards, in checkPaths, when every argument has been
 * accepted. The helpers that check paths and --set report by returning a reason, with an empty
 * string for success, and the callers put the option's name in front where it is needed.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "content/Controls.h"
#include "platform/input/InputScript.h"

namespace pb {
namespace {

namespace fs = std::filesystem;

// The whole string must be the number: from_chars takes no leading space or plus sign, and the
// test on p refuses "12x", where it stops at the x. For an unsigned T a minus sign fails too. On
// failure out keeps its old value, or stays unset.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars also reads "inf" and "nan" as numbers, so they are refused here.
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool parseFloat(const std::string& s, float& out) {
    double d = 0;
    // The range is tested while the value is still a double, because converting one beyond the
    // largest float is undefined. Very small values pass: 1e-50 simply becomes 0.
    if (!parseDouble(s, d) || std::fabs(d) > 3.4028234663852886e38) return false;
    out = static_cast<float>(d);
    return true;
}

// Strict UTF-8: no broken or overlong sequences, no surrogates, nothing past
// U+10FFFF, and no NUL (the store keeps texts as C strings).
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow: 0xE2 gives 2, while a stray continuation byte
        // such as 0x82 gives -1 and is refused.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        // The length test keeps the reads below inside the text: with 2 bytes left and 2 more
        // needed after the lead, 2 <= 2 refuses the cut-off sequence.
        if (more < 0 || c > 0xF4 || s.size() - i <= static_cast<size_t>(more)) return false;
        // The mask keeps only the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // following bytes. For E2 82 AC, cp goes from 2 to 0x82 and then to 0x20AC.
        char32_t cp = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs each length, indexed by more. C0 80 decodes to 0,
        // which is below 0x80, so a NUL spelled in two bytes is refused as overlong. Entry 0 only
        // fills the index, since ASCII never gets this far.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// A path or value as an error line may show it: one plain line whatever the
// argument held.
std::string shown(std::string_view s) {
    // Valid text is kept whole except for control characters, so a newline becomes "?" and cannot
    // split the line. Anything else is cut to 200 bytes, with its non-ASCII bytes replaced as
    // well.
    const bool text = validUtf8(s);
    std::string out;
    for (char c : s.substr(0, text ? s.size() : 200)) {
        auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7f || (u >= 0x80 && !text) ? '?' : c;
    }
    return "'" + out + "'";
}

bool canWriteIn(const fs::path& dir) {
    // Making an entry in a folder takes search permission as well as write permission.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Empty when a file can be read from `path`, else why not.
std::string readableFile(const std::string& path) {
    std::error_code ec;
    // The error_code form reports trouble through the status instead of throwing. status follows
    // symbolic links, so a link to a regular file is accepted.
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return "does not exist";
    if (fs::is_directory(st)) return "is a folder, not a file";
    if (!fs::is_regular_file(st)) return "is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return "cannot be read";
    return {};
}

// Empty when a file can be written at `path` (made, or replaced), else why not.
std::string writableFile(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (fs::exists(st)) {
        if (fs::is_directory(st)) return "is a folder, not a file";
        if (!fs::is_regular_file(st)) return "is not a regular file";
        if (::access(path.c_str(), W_OK) != 0) return "cannot be written";
        return {};
    }
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as "shot.png" has no parent path; it will be made in the current folder.
    if (dir.empty()) dir = ".";
    fs::file_status ds = fs::status(dir, ec);
    if (!fs::exists(ds)) return "is in a folder that does not exist";
    if (!fs::is_directory(ds)) return "is in " + shown(dir.string()) + ", which is not a folder";
    if (!canWriteIn(dir)) return "is in a folder that cannot be written";
    return {};
}

// Empty when `path` is a folder the game can keep its files in, or can make.
std::string usableFolder(const std::string& path) {
    std::error_code ec;
    fs::path p = path;
    fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) return "is not a folder";
        if (!canWriteIn(p) || ::access(p.c_str(), R_OK) != 0) return "cannot be written";
        return {};
    }
    // The game makes the missing folders: the nearest one that exists must
    // take them.
    fs::path up = p.parent_path();
    // Climbs to the nearest existing ancestor: for saves/a/b where only saves exists, it goes from
    // saves/a to saves. A relative path with no existing part runs out and falls back to the
    // current folder below.
    while (!up.empty() && !fs::exists(fs::status(up, ec)))
        up = up.parent_path();
    if (up.empty()) up = p.is_absolute() ? p.root_path() : fs::path(".");
    if (!fs::is_directory(fs::status(up, ec)))
        return "cannot be made: " + shown(up.string()) + " is not a folder";
    if (!canWriteIn(up)) return "cannot be made in " + shown(up.string());
    return {};
}

std::string parseSet(const std::string& text, Options::Set& out) {
    // Splits at the first "=" and then at the first ":" after it, so the value may contain both:
    // "k=str:a=b:c" gives the key k and the text a=b:c. A key can never contain "=".
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--set needs KEY=int:V, KEY=float:V or KEY=str:V";
    out.key = text.substr(0, eq);
    if (!validUtf8(out.key)) return "--set: the key is not valid UTF-8 text";
    std::string rest = text.substr(eq + 1);
    size_t colon = rest.find(':');
    if (colon == std::string::npos)
        return "--set " + shown(text) + ": the value needs a type (int:, float: or str:)";
    std::string type = rest.substr(0, colon), value = rest.substr(colon + 1);
    if (type == "int") {
        int v;
        if (!parseNumber(value, v))
            return "--set " + shown(text) + ": " + shown(value) +
                   " is not an integer from -2147483648 to 2147483647";
        // The type stored in the variant matters later: Game::applySets picks setInt, setFloat or
        // setString by it.
        out.value = v;
    } else if (type == "float") {
        float v;
        if (!parseFloat(value, v))
            return "--set " + shown(text) + ": " + shown(value) + " is not a number";
        out.value = v;
    } else if (type == "str") {
        if (!validUtf8(value)) return "--set " + shown(out.key) + ": the text is not valid UTF-8";
        out.value = value;
    } else {
        return "--set " + shown(text) + ": unknown type " + shown(type) +
               " (use int, float or str)";
    }
    return {};
}

// The paths, once every argument is read.
std::string checkPaths(const Options& o) {
    // The data folder is checked whatever the command is, as prefs dump takes it too; the other
    // paths matter only to a run that plays.
    if (!o.dataDir.empty())
        if (std::string why = usableFolder(o.dataDir); !why.empty())
            return "--data-dir " + shown(o.dataDir) + " " + why;
    if (o.command != Options::Command::Play) return {};
    if (!o.inputScript.empty()) {
        if (std::string why = readableFile(o.inputScript); !why.empty())
            return "--input " + shown(o.inputScript) + " " + why;
        std::string error;
        // The script is loaded only to find its faults before the game starts. The result is
        // dropped and Options carries just the path.
        if (!InputScript::loadFile(o.inputScript, &error, gameControls().scriptWords))
            return "--input " + shown(o.inputScript) + ": " + error;
    }
    struct Out {
        const char* flag;
        const std::string& path;
    };
    for (const Out& out : {Out{"--record", o.recordScript}, Out{"--screenshot", o.screenshot},
                           Out{"--state", o.stateFile}}) {
        // An empty path can only mean the option was not given, because the parser refuses an
        // empty value for these three.
        if (out.path.empty()) continue;
        if (std::string why = writableFile(out.path); !why.empty())
            return std::string(out.flag) + " " + shown(out.path) + " " + why;
    }
    return {};
}

}  // namespace

std::string usageText() {
    // The bounds are written out here as plain text, so a change to the kMax and kMin constants in
    // the header must be repeated here.
    return R"(Usage:
  parabus [options]
  parabus prefs dump [--data-dir DIR]

Options:
  --headless              run with no window and no audio device, in frames of 1/60 s
  --frames N              stop after N frames (1 to 36288000, a week)
  --seconds S             stop after S game seconds (S x 60 frames; 1/60 to 604800)
  --seed N                seed the random generator, so a run repeats exactly
  --data-dir DIR          keep the saves in DIR instead of the user's data folder
  --set KEY=TYPE:VALUE    store a value before the game starts (TYPE: int, float, str);
                          may be repeated; applied after the first-run check
  --scene NAME            start in the named scene
  --autoplay              let the built-in pilot fly the bus
  --input FILE            replay a recorded input script
  --record FILE           record the input to a script
  --screenshot FILE.png   write the last frame to a PNG file
  --state FILE.json       write a summary of the game's state at exit
  --lang en|ru            choose the text language
  --offline               behave as if there were no network
  --ad-result R           how adverts end: finished, skipped or failed
  --window WxH            window size (default 1280x720; 320x180 to 7680x4320)
  --fullscreen            start in full screen (F11 toggles)
  --mute                  no sound in windowed play
  --physics-debug         draw colliders and joints
  --help                  show this text
  --version               print the version and exit
A headless run without --frames or --seconds runs 10 seconds. Texts must be UTF-8; the
files to read must exist and the files to write must have a folder that takes them. A bad
argument prints one line and exits with status 2.
)";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    size_t i = 0;
    // prefs is a command only as the first argument; further on it is refused as an unknown
    // option.
    if (args.size() >= 1 && args[0] == "prefs") {
        if (args.size() < 2 || args[1] != "dump") {
            r.error = "unknown prefs command (use: parabus prefs dump [--data-dir DIR])";
            return r;
        }
        o.command = Options::Command::PrefsDump;
        i = 2;
    }
    // Steps i onto the value, so the loop's own ++i then passes it. The next argument is taken
    // whatever it looks like: "--scene --mute" names a scene "--mute". On null the error is
    // already set, which ends the loop, so callers only have to skip their work.
    auto need = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // A repeated option overwrites the earlier one, except --set, which adds up. --help and
    // --version do not end the loop, so a bad argument after them is still an error.
    for (; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (o.command == Options::Command::PrefsDump && a != "--data-dir") {
            r.error = "prefs dump takes only --data-dir DIR";
            break;
        }
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
        } else if (a == "--version") {
            o.command = Options::Command::Version;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            auto* v = need(a);
            uint64_t n;
            if (v && (!parseNumber(*v, n) || n == 0 || n > kMaxRunFrames))
                r.error = "--frames needs a positive whole number, at most " +
                          std::to_string(kMaxRunFrames) + " (a week of play)";
            else if (v)
                o.frames = n;
        } else if (a == "--seconds") {
            auto* v = need(a);
            // The limit sits just under one frame so that a rounded 1/60 passes: 0.01666 x 60 is
            // 0.9996, which rounds to 1 frame. The result goes into the same field as --frames, so
            // the later of the two options wins.
            double s;
            // Less than one frame would run none: refused, as --frames 0 is.
            if (v && (!parseDouble(*v, s) || s * 60.0 < 0.999 || s > kMaxRunSeconds))
                r.error = "--seconds needs a positive number, from 1/60 (one frame) to " +
                          std::to_string(static_cast<long>(kMaxRunSeconds)) + " (a week of play)";
            else if (v)
                o.frames = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(s * 60.0)));
        } else if (a == "--seed") {
            auto* v = need(a);
            uint64_t n;
            if (v && !parseNumber(*v, n))
                r.error = "--seed needs a whole number";
            else if (v)
                o.seed = n;
        } else if (a == "--data-dir") {
            if (auto* v = need(a)) {
                // An empty dataDir in Options stands for the default folder, so an empty value is
                // refused rather than quietly taken as that.
                if (v->empty())
                    r.error = "--data-dir needs a folder";
                else
                    o.dataDir = *v;
            }
        } else if (a == "--set") {
            if (auto* v = need(a)) {
                Options::Set s;
                r.error = parseSet(*v, s);
                // Sets are kept in the order given and applied in that order, so the last one for
                // a key decides its value.
                if (r.error.empty()) o.sets.push_back(std::move(s));
            }
        } else if (a == "--scene") {
            // The name is not checked here: if it cannot be loaded, Game logs an error and starts
            // in the default scene.
            if (auto* v = need(a)) o.scene = *v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--input") {
            if (auto* v = need(a)) {
                if (v->empty())
                    r.error = "--input needs a file";
                else
                    o.inputScript = *v;
            }
        } else if (a == "--record") {
            if (auto* v = need(a)) {
                if (v->empty())
                    r.error = "--record needs a file";
                else
                    o.recordScript = *v;
            }
        } else if (a == "--screenshot") {
            if (auto* v = need(a)) {
                if (v->empty())
                    r.error = "--screenshot needs a file";
                else
                    o.screenshot = *v;
            }
        } else if (a == "--state") {
            if (auto* v = need(a)) {
                if (v->empty())
                    r.error = "--state needs a file";
                else
                    o.stateFile = *v;
            }
        } else if (a == "--lang") {
            if (auto* v = need(a)) {
                // Game compares against these same words to choose the override, so a new language
                // has to be added in both places.
                if (*v != "en" && *v != "ru")
                    r.error = "--lang takes en or ru";
                else
                    o.lang = *v;
            }
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--ad-result") {
            if (auto* v = need(a)) {
                if (*v != "finished" && *v != "skipped" && *v != "failed")
                    r.error = "--ad-result takes finished, skipped or failed";
                else
                    o.adResult = *v;
            }
        } else if (a == "--window") {
            if (auto* v = need(a)) {
                size_t x = v->find('x');
                // Both start at 0 because they are copied into the options below even when the
                // size is refused. The split is at the first x, so "1280x720x2" leaves "720x2",
                // which is not a number.
                int w = 0, h = 0;
                if (x == std::string::npos || !parseNumber(v->substr(0, x), w) ||
                    !parseNumber(v->substr(x + 1), h) || w < kMinWindowW || h < kMinWindowH ||
                    w > kMaxWindowW || h > kMaxWindowH)
                    r.error = "--window needs WIDTHxHEIGHT, from " + std::to_string(kMinWindowW) +
                              "x" + std::to_string(kMinWindowH) + " to " +
                              std::to_string(kMaxWindowW) + "x" + std::to_string(kMaxWindowH);
                o.windowW = w;
                o.windowH = h;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--physics-debug") {
            o.physicsDebug = true;
        } else {
            r.error = "unknown option " + shown(a) + " (see parabus --help)";
        }
    }
    // 600 frames are 10 seconds at 60 a second. A windowed run keeps frames empty, which Game::run
    // passes on as 0.
    if (r.error.empty() && o.headless && !o.frames) o.frames = 600;
    // Paths wait until the loop is done because the command decides which of them are checked.
    if (r.error.empty()) r.error = checkPaths(o);
    return r;
}

}  // namespace pb
