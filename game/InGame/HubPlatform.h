#pragma once
#include <string>
#include <string_view>
#include <vector>

// The platform calls of the hub that have no engine module yet: the Escape (back) key and the music and
// sounds of the game over. Each answers as the platform would with no device: no key is released, and
// the sounds asked for are only noted (for tests) until the audio toolkit plays them.
class HubPlatform {
public:
    static bool EscapeReleased();
    static void StopMusic();
    static void PlaySound(std::string_view name);

    static int MusicStops();
    static const std::vector<std::string>& SoundsPlayed();
    static void ClearRecord();
};
