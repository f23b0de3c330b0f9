/*
 * Turns the argument strings into the fields of CommandLine, walking them once from left to right
 * and stopping at the first one it cannot use. A flag that takes a value consumes the following
 * string too, so the index moves inside the helper as well as in the loop. A flag given twice
 * keeps the later value. When parsing fails, the fields set by earlier arguments stay set, so the
 * return value decides whether they may be used.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {
// True only when the number fills the whole string. from_chars skips no blanks and takes no plus
// sign, so "12" gives 12, while "12x", " 12", "+12" and an empty string fail. A number too large
// for long long fails through ec.
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: deeplume [--headless] [--frames N] [--seed N] [--data-dir DIR] [--input FILE]\n"
           "                [--state FILE] [--capture FILE.png] [--audio-out FILE.wav] [--content-dir DIR]\n"
           "                [--scene NAME] [--notch]\n"
           "  --headless        no window and no audio device; fixed 60 frames a second, as fast as "
           "possible\n"
           "  --frames N        stop after N frames\n"
           "  --seed N          seed of the game's random numbers (runs with the same seed repeat)\n"
           "  --data-dir DIR    where preferences and saved files are kept\n"
           "  --input FILE      timed input events (swipe, tap, doubletap, key, pause, resume, quit)\n"
           "  --state FILE      write a JSON snapshot of the game's state at exit\n"
           "  --capture FILE    write the last frame as a PNG picture\n"
           "  --audio-out FILE  write the run's sound, mixed, as a stereo WAV file at exit\n"
           "  --content-dir DIR read the game's content from DIR\n"
           "  --scene NAME      start in scene NAME (a testing aid)\n"
           "  --signed-in PLAYER  the game services start as if PLAYER had signed in here before\n"
           "  --notch           simulate a phone's notch and rounded corners (F8 switches it while "
           "playing)\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next string whatever it looks like: "--state --notch" names a state file
        // "--notch" and leaves the notch off. It fails only when the list has ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            // Zero is accepted and means that the loop stops before its first frame. The comma
            // expression sets the message and returns false.
            if (!ParseInt(v, n) || n < 0) return error = "--frames takes a whole number of frames", false;
            frames = n;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!ParseInt(v, n)) return error = "--seed takes a whole number", false;
            // A negative seed is allowed and wraps modulo 2^64, so -1 becomes
            // 18446744073709551615.
            seed = static_cast<uint64_t>(n);
            // Tells an explicit --seed 0 from no seed at all, since both leave 0 in the field.
            seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--input") {
            if (!value(inputFile)) return false;
        } else if (a == "--state") {
            if (!value(stateFile)) return false;
        } else if (a == "--capture") {
            if (!value(captureFile)) return false;
        } else if (a == "--audio-out") {
            if (!value(audioFile)) return false;
        } else if (a == "--content-dir") {
            if (!value(contentDir)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--notch") {
            notch = true;
        } else if (a == "--signed-in") {
            if (!value(signedInPlayer)) return false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}
