#pragma once
#include <array>

#include "game/Services/Data/EnumMember.h"

// The music's moods; zones in the chunks store them as integers.
enum class AudioMood { unborn = 0, danger = 1, discover = 2, wander = 3, escape = 4, death = 5 };

inline constexpr std::array<Deeplume::EnumMember<AudioMood>, 6> AudioMoodMembers{{
    {AudioMood::unborn, "unborn"},
    {AudioMood::danger, "danger"},
    {AudioMood::discover, "discover"},
    {AudioMood::wander, "wander"},
    {AudioMood::escape, "escape"},
    {AudioMood::death, "death"},
}};
