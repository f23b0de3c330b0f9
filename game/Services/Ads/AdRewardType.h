#pragma once

// What a rewarded advert would have given.
enum class AdRewardType { Pearl = 0, Revive = 1, Stars = 2 };
