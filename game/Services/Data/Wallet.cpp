#include "game/Services/Data/Wallet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"

using engine::PlayerPrefs;

Wallet::BalanceEvent Wallet::onStarsChange;
Wallet::BalanceEvent Wallet::onPearlsChange;

namespace {

struct Currency {
    const char* key;
    Wallet::BalanceEvent& event;
    const char* overMaxLine;
    const char* underZeroLine;
    // The last out-of-range stored value reported, so that a balance read every frame warns once.
    long long reported = LLONG_MIN;
};

Currency stars{SaveKey::Stars, Wallet::onStarsChange,
               "Wallet: Impossible de rajouter les étoiles car le résultat est supérieur à 999.",
               "Wallet: Impossible de dépenser les étoiles car le résultat est inférieure à 0."};
Currency pearls{SaveKey::Pearls, Wallet::onPearlsChange,
                "Wallet: Impossible de rajouter les perles car le résultat est supérieur à 999.",
                "Wallet: Impossible de dépenser les perles car le résultat est inférieure à 0."};

int Read(Currency& currency) {
    if (!PlayerPrefs::HasKey(currency.key)) return 0;
    constexpr int kNotAnInt = INT_MIN;
    long long stored = PlayerPrefs::GetInt(currency.key, kNotAnInt);
    if (stored == kNotAnInt) {
        // Kept under another type by an old or edited file: a float still counts, anything else is 0.
        float f = PlayerPrefs::GetFloat(currency.key, std::numeric_limits<float>::quiet_NaN());
        stored = std::isfinite(f) ? std::llround(std::clamp(f, -1.0e9f, 1.0e9f)) : LLONG_MIN;
    }
    long long balance = Wallet::ClampBalance(stored);
    if (balance != stored && currency.reported != stored) {
        currency.reported = stored;
        engine::Log::Warningf(
            "Wallet: the stored \"{0}\" balance is not a number from 0 to {1}; it counts as {2}.",
            currency.key, Wallet::MaxBalance, balance);
    }
    return static_cast<int>(balance);
}

// Stores and announces the new balance, or logs the bound it would cross; true when stored.
bool Change(Currency& currency, int amount, bool spending) {
    // Wide arithmetic: an amount near the int limits must be refused, not wrap back into range.
    long long oldBalance = Read(currency);
    long long newBalance = spending ? oldBalance - amount : oldBalance + amount;
    if (newBalance > Wallet::MaxBalance) {
        engine::Log::Info(currency.overMaxLine);
        return false;
    }
    if (newBalance < 0) {
        engine::Log::Info(currency.underZeroLine);
        return false;
    }
    PlayerPrefs::SetInt(currency.key, static_cast<int>(newBalance));
    currency.event.Raise(static_cast<int>(oldBalance), static_cast<int>(newBalance));
    return true;
}

}  // namespace

int Wallet::Stars() {
    return Read(stars);
}
int Wallet::Pearls() {
    return Read(pearls);
}

bool Wallet::AddStars(int amount) {
    return !Change(stars, amount, false);
}
bool Wallet::ConsumeStars(int amount) {
    return Change(stars, amount, true);
}
bool Wallet::AddPearls(int amount) {
    return !Change(pearls, amount, false);
}
bool Wallet::ConsumePearls(int amount) {
    return Change(pearls, amount, true);
}
