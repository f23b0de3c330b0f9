#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/CallbackList.h"

// The two currencies, kept in the preference store (per device, outside the saved game). Every change
// goes through here: a change that would leave 0 to 999 is refused and logged, a stored one is announced.
// Nothing here asks the store to write to disk; the store is saved on pause and quit.
class Wallet {
public:
    static constexpr int MaxBalance = 999;
    // The nearest balance a wallet can hold: 0 to MaxBalance.
    static constexpr int ClampBalance(long long value) {
        return static_cast<int>(value < 0 ? 0 : value > MaxBalance ? MaxBalance : value);
    }

    // Callbacks taking (old balance, new balance); see engine::CallbackList for the rules of a raise.
    using BalanceEvent = engine::CallbackList<int, int>;

    static BalanceEvent onStarsChange;
    static BalanceEvent onPearlsChange;

    // The stored balance, 0 when absent. A stored value outside 0 to 999 (an edited or foreign file)
    // reads as the nearest bound, so that no sum made from it leaves the range.
    static int Stars();
    static int Pearls();

    // True when the addition was refused.
    static bool AddStars(int amount);
    // True when the stars were taken.
    static bool ConsumeStars(int amount);
    static bool AddPearls(int amount);
    static bool ConsumePearls(int amount);
};
