#pragma once
#include <random>
#include <string>
#include <vector>

namespace soak {

// A script for --input of `seconds` of random play from `from` on: mostly swipes (most of them along a
// heading that changes every few seconds), with taps anywhere
// (menus and windows included), double taps, and pauses that a resume ends a few seconds later. Nothing
// in it knows where the buttons are: taps all over the screen find them in time, as a child's would.
std::vector<std::string> RandomInput(std::mt19937_64& rng, double from, double seconds);

}  // namespace soak
