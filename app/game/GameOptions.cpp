/*
 * Turns the argument list into a GameOptions value in one pass from left to right, starting from
 * the struct's defaults. Flags set a bool; options with a value consume the following argument
 * through a local helper. The first problem ends the parse with none and a message in error, so a
 * caller sees either a complete result or no result. Only the form of values is checked here;
 * whether files and folders exist is left to main.
 */
#include "GameOptions.h"

#include <charconv>

// Nothing ties this text to Parse, so a new option needs both a line here and a branch there.
const char* GameOptions::Usage() {
    return "usage: vantro [options]\n"
           "  --headless          run without a window (automatic when there is no display)\n"
           "  --window            open a window even if no display variable is set\n"
           "  --frames N          run N frames, then quit (headless)\n"
           "  --input FILE        feed a scripted input file (lines: <frame> down|move|up X Y,\n"
           "                      <frame> back, <frame> drag X0 Y0 X1 Y1 FRAMES)\n"
           "  --screenshot FILE   render one frame offscreen to a PNG file and exit\n"
           "  --data-dir DIR      keep preferences and caches in DIR (default: XDG folders)\n"
           "  --assets DIR        load assets from DIR\n"
           "  --scene NAME        start with this scene instead of the manifest's first scene\n"
           "  --backend URL       use this HTTPS backend base URI (every environment)\n"
           "  --backend-ca FILE   also trust the CA certificates in this PEM file\n"
           "  --promotion-images URL  base address of the house-ad pictures (default: the\n"
           "                      --backend URI when one is given, else the build's host)\n"
           "  --quiet             print only warnings, errors and the summary\n"
           "  --help              show this text\n";
}

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    GameOptions o;
    // A repeated option simply overwrites the earlier one, so with --frames 10 --frames 20 the
    // result is 20.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value of the option at i and advances i past it, so the loop doesn't read
        // the value as an option. The argument is taken as it stands, even when it starts with
        // dashes.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still gives an error
            // and main doesn't reach the help text.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.forceWindow = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return std::nullopt;
            long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole text must be a number from 0 up: "12x" stops before the end, "" and "+5"
            // give an error code, as does a value too large for long, and "-5" parses but is
            // negative. The default of -1 therefore can't be set from the command line.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                error = "--frames needs a whole number of frames, got '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--backend") {
            if (!value(o.backendUrl)) return std::nullopt;
            if (o.backendUrl.rfind("https://", 0) != 0) {
                error = "--backend needs an https:// URI, got '" + o.backendUrl + "'";
                return std::nullopt;
            }
        } else if (a == "--backend-ca") {
            if (!value(o.backendCaFile)) return std::nullopt;
        } else if (a == "--promotion-images") {
            if (!value(o.promotionImageHost)) return std::nullopt;
            if (o.promotionImageHost.rfind("https://", 0) != 0 &&
                o.promotionImageHost.rfind("http://", 0) != 0) {
                error = "--promotion-images needs an http(s):// URI, got '" + o.promotionImageHost +
                        "'";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Options that contradict each other aren't refused here; main ranks them: a screenshot needs
    // no window, and --headless wins over --window.
    return o;
}
