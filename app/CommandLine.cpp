/*
 * Turns the argument list into the fields of CommandLine and refuses what a run could not use.
 * Parse walks the arguments once, checks values as it reads them with the help of the small
 * converters above it, then tests for combinations that conflict. Those tests come after the loop,
 * so the order of the flags does not matter. A false return leaves the reason in error and the
 * fields read so far already set, so the object should be dropped then. Whether a night exists is
 * not decided here; the headless run asks NightLauncher.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "autopilot/Autopilot.h"

namespace {
// The longest run a flag may ask for: its frame count must fit a long with room to spare.
constexpr double kMaxSeconds = 1e9;

// strtod does the conversion and the end pointer proves that the whole text was used: "1-2" passes
// the character filter but stops at the minus, and "." converts nothing, so both fail. A sign is
// allowed here; the caller checks the range.
bool ToNumber(const std::string& text, double& out) {
    // An empty string would leave end on the terminator and pass as 0.
    if (text.empty()) return false;
    // Plain decimals only: strtod would also take "0x10", "inf" and "nan".
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' &&
            c != 'e' && c != 'E')
            return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // 1e999 overflows to infinity, which isfinite turns away.
    return end && *end == '\0' && std::isfinite(out);
}

// Digits only, and the value must fit: "1e5" and "0x10" are not counts.
template <class T>
bool ToWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    // from_chars accepts a leading minus for signed types, so this loop is what keeps negative
    // counts and seeds out.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A value too large for T comes back as an error code, so 9223372036854775808 fails for a
    // signed 64-bit T instead of wrapping.
    return ec == std::errc() && ptr == text.data() + text.size();
}
// "Basic:1,Extra1:2" into its nights; false on an empty entry or one without a day.
bool SplitNights(const std::string& text, std::vector<std::string>& out) {
    // Cleared first so that a repeated --nights replaces the earlier list rather than adding to
    // it.
    out.clear();
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        // On the last entry comma is npos, and substr cuts the huge count down to what is left.
        // After a trailing comma, as in "Basic:1,", from equals the length, 8, which substr still
        // accepts; the empty entry then fails on the missing colon.
        const std::string one = text.substr(from, comma - from);
        if (one.find(':') == std::string::npos) return false;
        out.push_back(one);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: wendry2 [--headless] [--seconds S | --frames N] [--seed N] [--data-dir DIR]\n"
           "               [--script FILE] [--trace FILE] [--night TYPE:DAY] [--nights LIST]\n"
           "               [--screenshot FILE] [--autopilot STYLE] [--audio-out FILE] [--ui-demo]\n"
           "               [--gles] [--touch]\n"
           "  --headless        no window, no sound device; fixed 60 fps steps as fast as possible\n"
           "  --seconds S       run S seconds of frames, then exit (headless default: 10)\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed N          seed of the game's random source (default 1)\n"
           "  --data-dir DIR    folder of the save file (default: the per-user data folder)\n"
           "  --script FILE     JSON-lines input script (keys, sticks, clicks, quit)\n"
           "  --trace FILE      JSON-lines record of the game state, events and log lines\n"
           "  --autopilot STYLE the game plays itself: passive, careful or hider\n"
           "  --night TYPE:DAY  start that night directly, e.g. Basic:1\n"
           "  --nights LIST     headless: play TYPE:DAY,TYPE:DAY,... back to back, each to its end,\n"
           "                    returning to the title between them; night i plays on seed N+i\n"
           "  --screenshot FILE write a PNG of the frame after --seconds and exit\n"
           "  --audio-out FILE  headless: play through OpenAL Soft into a WAV file, in real time\n"
           "  --ui-demo         open a window showing every widget\n"
           "  --gles            draw through an OpenGL ES 3.0 context, as on a phone\n"
           "  --touch           show the on-screen sticks and buttons, driven by mouse or touch\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A following argument that starts with two dashes counts as the next flag, so
            // "--trace --headless" reports a missing value rather than naming a file "--headless".
            // A single dash passes, which lets "--seconds -5" reach the range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value is not read again as a flag.
            out = args[++i];
            return true;
        };
        std::string v;
        double num = 0;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad flag beside --help still makes Parse fail.
            help = true;
        } else if (a == "--ui-demo") {
            uiDemo = true;
        } else if (a == "--gles") {
            gles = true;
        } else if (a == "--touch") {
            touch = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToNumber(v, num) || num <= 0 || num > kMaxSeconds) {
                error = "--seconds wants a positive number of at most 1e9, not \"" + v + "\"";
                return false;
            }
            seconds = static_cast<float>(num);
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            // The cap is the --seconds limit at 60 frames a second: 1e9 * 60 = 60000000000.
            if (!ToWhole(v, n) || n < 1 || n > static_cast<long>(kMaxSeconds * 60)) {
                error = "--frames wants a whole number from 1 to 60000000000, not \"" + v + "\"";
                return false;
            }
            frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The trace carries the seed as a JSON integer, so it stays within the signed range.
            std::int64_t s = 0;
            if (!ToWhole(v, s)) {
                error =
                    "--seed wants a whole number from 0 to 9223372036854775807, not \"" + v + "\"";
                return false;
            }
            seed = static_cast<std::uint64_t>(s);
            // Tells an explicit "--seed 1" from the default of 1.
            seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--script") {
            if (!value(scriptFile)) return false;
        } else if (a == "--autopilot") {
            if (!value(autopilot)) return false;
            // Called just to test the name; the result is dropped and the headless run creates its
            // own pilot.
            if (!Autopilot::Create(autopilot)) {
                std::string names;
                for (const std::string& s : Autopilot::Styles())
                    names += (names.empty() ? "" : ", ") + s;
                error = "--autopilot wants one of " + names + ", not \"" + autopilot + "\"";
                return false;
            }
        } else if (a == "--trace") {
            if (!value(traceFile)) return false;
        } else if (a == "--night") {
            if (!value(night)) return false;
            if (night.find(':') == std::string::npos) {
                error = "--night wants TYPE:DAY such as Basic:1, not \"" + night + "\"";
                return false;
            }
        } else if (a == "--nights") {
            if (!value(v)) return false;
            if (!SplitNights(v, nights)) {
                error = "--nights wants TYPE:DAY,TYPE:DAY,... such as Basic:1,Extra1:2, not \"" +
                        v + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(screenshotFile)) return false;
        } else if (a == "--audio-out") {
            if (!value(audioFile)) return false;
            // The name goes into OpenAL's settings file, where a line break would start a new
            // setting.
            if (audioFile.find_first_of("\r\n") != std::string::npos) {
                error = "--audio-out: the file name may not contain a line break";
                return false;
            }
        } else {
            error = "unknown flag \"" + a + "\"";
            return false;
        }
    }
    if (seconds && frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    if (!autopilot.empty() && !scriptFile.empty()) {
        error = "give --script or --autopilot, not both: each drives the player";
        return false;
    }
    if (!audioFile.empty() && !headless) {
        error = "--audio-out records a --headless run; the window plays to the speakers";
        return false;
    }
    // FrameBudget puts --frames and --seconds before its own limit for nights, so either would cap
    // each night, and RunFrames turns to the list before it looks at --night.
    if (!nights.empty() && (!headless || !night.empty() || seconds || frames)) {
        error =
            "--nights plays each night to its end in a --headless run; drop --night, "
            "--seconds and --frames";
        return false;
    }
    if (gles && headless) {
        error = "--gles picks the window's GL context; --headless has no window";
        return false;
    }
    return true;
}
