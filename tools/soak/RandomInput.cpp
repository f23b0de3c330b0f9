/*
 * Writes a script of random swipes, taps, double taps and pauses, one text line per action, in
 * order of time. All chance comes from the caller's generator, so the same generator state and
 * times give the same script.
 */
#include "RandomInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soak {

namespace {
// Formats with fewer than six numbers ignore the rest, so one function serves every action.
std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
                   double f = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d, e, f);
    return buf;
}
}  // namespace

std::vector<std::string> RandomInput(std::mt19937_64& rng, double from, double seconds) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto in = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    std::exponential_distribution<double> gap(1.0 / 0.6);  // an action every 0.6 s on average
    std::vector<std::string> lines;
    // A heading kept for a few seconds carries the jellyfish out of its chunk now and then, where
    // strokes in every direction would keep it near where it hatched.
    std::exponential_distribution<double> keep(1.0 / 6.0);
    double heading = in(0, 2 * M_PI), turnAt = from + keep(rng);
    const double end = from + seconds;
    for (double t = from + gap(rng); t < end; t += gap(rng)) {
        if (t >= turnAt) {
            heading = in(0, 2 * M_PI);
            turnAt = t + keep(rng);
        }
        double pick = unit(rng);
        // One draw picks the action: 62% swipes, 28% taps, 6% double taps and 4% pauses.
        if (pick < 0.62) {
            double x = in(0.15, 0.85), y = in(0.15, 0.85);
            // Three swipes in four stay within half a radian of the heading; the rest go anywhere.
            double angle = unit(rng) < 0.75 ? heading + in(-0.5, 0.5) : in(0, 2 * M_PI);
            double length = in(0.08, 0.35);
            // Keeps the end of the stroke on the screen, which shortens strokes near an edge.
            double x2 = std::clamp(x + length * std::cos(angle), 0.0, 1.0);
            double y2 = std::clamp(y + length * std::sin(angle), 0.0, 1.0);
            lines.push_back(Format("%.3f swipe %.3f %.3f %.3f %.3f %.3f", t, x, y, x2, y2, in(0.06, 0.3)));
        } else if (pick < 0.90) {
            lines.push_back(Format("%.3f tap %.3f %.3f", t, unit(rng), unit(rng)));
        } else if (pick < 0.96) {
            lines.push_back(Format("%.3f doubletap %.3f %.3f", t, in(0.1, 0.9), in(0.1, 0.9)));
        } else {
            double back = t + in(0.2, 4.0);
            lines.push_back(Format("%.3f pause", t));
            lines.push_back(Format("%.3f resume", back));
            // The next action is timed from the resume, so nothing falls inside a pause. A pause
            // close to the end can have its resume after it.
            t = back;
        }
    }
    return lines;
}

}  // namespace soak
