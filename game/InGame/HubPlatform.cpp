/*
 * Keeps one record for the whole process in a function-local static: StopMusic and PlaySound add
 * to it, the readers return its current content, and ClearRecord replaces it with an empty one.
 */
#include "game/InGame/HubPlatform.h"

namespace {
struct Record {
    int musicStops = 0;
    std::vector<std::string> sounds;
};
Record& TheRecord() {
    static Record r;
    return r;
}
}  // namespace

bool HubPlatform::EscapeReleased() {
    return false;
}

void HubPlatform::StopMusic() {
    TheRecord().musicStops++;
}

void HubPlatform::PlaySound(std::string_view name) {
    TheRecord().sounds.emplace_back(name);
}

int HubPlatform::MusicStops() {
    return TheRecord().musicStops;
}

const std::vector<std::string>& HubPlatform::SoundsPlayed() {
    return TheRecord().sounds;
}

void HubPlatform::ClearRecord() {
    TheRecord() = Record{};
}
