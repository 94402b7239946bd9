#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace pb {
namespace {

template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::string parseSet(const std::string& text, Options::Set& out) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--set needs KEY=int:V, KEY=float:V or KEY=str:V";
    out.key = text.substr(0, eq);
    std::string rest = text.substr(eq + 1);
    size_t colon = rest.find(':');
    if (colon == std::string::npos)
        return "--set " + text + ": the value needs a type (int:, float: or str:)";
    std::string type = rest.substr(0, colon), value = rest.substr(colon + 1);
    if (type == "int") {
        int v;
        if (!parseNumber(value, v)) return "--set " + text + ": '" + value + "' is not an integer";
        out.value = v;
    } else if (type == "float") {
        float v;
        if (!parseFloat(value, v)) return "--set " + text + ": '" + value + "' is not a number";
        out.value = v;
    } else if (type == "str") {
        out.value = value;
    } else {
        return "--set " + text + ": unknown type '" + type + "' (use int, float or str)";
    }
    return {};
}

}  // namespace

std::string usageText() {
    return R"(Usage:
  parabus [options]
  parabus prefs dump [--data-dir DIR]

Options:
  --headless              run with no window and no audio device, in frames of 1/60 s
  --frames N              stop after N frames
  --seconds S             stop after S game seconds (S x 60 frames)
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
  --window WxH            window size (default 1280x720)
  --fullscreen            start in full screen (F11 toggles)
  --mute                  no sound in windowed play
  --physics-debug         draw colliders and joints
  --help                  show this text
A headless run without --frames or --seconds runs 10 seconds.
)";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    size_t i = 0;
    if (args.size() >= 1 && args[0] == "prefs") {
        if (args.size() < 2 || args[1] != "dump") {
            r.error = "unknown prefs command (use: parabus prefs dump [--data-dir DIR])";
            return r;
        }
        o.command = Options::Command::PrefsDump;
        i = 2;
    }
    auto need = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (o.command == Options::Command::PrefsDump && a != "--data-dir") {
            r.error = "prefs dump takes only --data-dir DIR";
            break;
        }
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            auto* v = need(a);
            uint64_t n;
            if (v && (!parseNumber(*v, n) || n == 0))
                r.error = "--frames needs a positive whole number";
            else if (v)
                o.frames = n;
        } else if (a == "--seconds") {
            auto* v = need(a);
            float s;
            if (v && (!parseFloat(*v, s) || s <= 0))
                r.error = "--seconds needs a positive number";
            else if (v)
                o.frames = static_cast<uint64_t>(std::llround(s * 60.0));
        } else if (a == "--seed") {
            auto* v = need(a);
            uint64_t n;
            if (v && !parseNumber(*v, n))
                r.error = "--seed needs a whole number";
            else if (v)
                o.seed = n;
        } else if (a == "--data-dir") {
            if (auto* v = need(a)) o.dataDir = *v;
        } else if (a == "--set") {
            if (auto* v = need(a)) {
                Options::Set s;
                r.error = parseSet(*v, s);
                if (r.error.empty()) o.sets.push_back(std::move(s));
            }
        } else if (a == "--scene") {
            if (auto* v = need(a)) o.scene = *v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--input") {
            if (auto* v = need(a)) o.inputScript = *v;
        } else if (a == "--record") {
            if (auto* v = need(a)) o.recordScript = *v;
        } else if (a == "--screenshot") {
            if (auto* v = need(a)) o.screenshot = *v;
        } else if (a == "--state") {
            if (auto* v = need(a)) o.stateFile = *v;
        } else if (a == "--lang") {
            if (auto* v = need(a)) {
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
                int w = 0, h = 0;
                if (x == std::string::npos || !parseNumber(v->substr(0, x), w) ||
                    !parseNumber(v->substr(x + 1), h) || w < 160 || h < 120)
                    r.error = "--window needs WIDTHxHEIGHT, at least 160x120";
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
            r.error = "unknown option '" + a + "' (see parabus --help)";
        }
    }
    if (r.error.empty() && o.headless && !o.frames) o.frames = 600;
    return r;
}

}  // namespace pb
