/*
 * Drives the wallet's static functions against raw values written into PlayerPrefs under "Stars"
 * and "Pearls", then compares four outcomes: the returned flag, the stored value, the change
 * events and the logged lines. The two events are static and outlive a test, so the fixture
 * empties them on both sides and subscribes recorders of its own. The first two tests run tables,
 * one row per starting balance and change. The later ones cover values of a wrong type, repeated
 * warnings, and how handlers behave when they subscribe, unsubscribe, change the balance or are
 * destroyed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Services/Data/Wallet.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestTypes.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PlayerPrefs;

namespace wallettest {

// A component with a handler method, used to test subscriptions bound to an object and a member
// function instead of a lambda with a token.
class Label : public engine::Component {
public:
    // One (old, new) pair per call, in call order, so both the values and the number of calls can
    // be checked.
    std::vector<std::pair<int, int>> seen;
    void UpdateLabel(int oldBalance, int newBalance) { seen.emplace_back(oldBalance, newBalance); }
};
TEST_COMPONENTS(Label);

}  // namespace wallettest

using wallettest::Label;

namespace {

using Change = std::pair<int, int>;

class WalletTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        // Handlers left by earlier code in the same process would otherwise run during this test
        // too.
        Wallet::onStarsChange.Clear();
        Wallet::onPearlsChange.Clear();
        // The recorders are subscribed before a test adds handlers of its own, and they capture
        // the fixture, so they must be gone before it is.
        Wallet::onStarsChange.Add([this](int o, int n) { starEvents.emplace_back(o, n); });
        Wallet::onPearlsChange.Add([this](int o, int n) { pearlEvents.emplace_back(o, n); });
    }
    void TearDown() override {
        // Also drops the lambdas that tests added with references to their own locals, which are
        // dead by now.
        Wallet::onStarsChange.Clear();
        Wallet::onPearlsChange.Clear();
    }

    std::vector<Change> starEvents;
    std::vector<Change> pearlEvents;
};

enum class Op { AddStars, ConsumeStars, AddPearls, ConsumePearls };

// These must match the wallet's log text, accents included. The line follows the bound that was
// crossed, not the function called: adding -4 to 3 logs the "dépenser" text.
const char* kStarsOver = "Wallet: Impossible de rajouter les étoiles car le résultat est supérieur à 999.";
const char* kStarsUnder = "Wallet: Impossible de dépenser les étoiles car le résultat est inférieure à 0.";
const char* kPearlsOver = "Wallet: Impossible de rajouter les perles car le résultat est supérieur à 999.";
const char* kPearlsUnder = "Wallet: Impossible de dépenser les perles car le résultat est inférieure à 0.";

// The two kinds of call answer with opposite flags: an addition returns true when it is refused, a
// spending returns true when it went through. So 998 + 1 gives false and stores 999, while 3 - 3
// gives true and stores 0. The int-limit rows matter because 5 + INT_MAX and 5 - INT_MIN do not
// fit in an int; a wrapped sum could land on the wrong side of the range and log the wrong line.
TEST_F(WalletTest, ChangesFollowTheRangeRule) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // none: the key is absent
        Op op;
        int amount;
        bool result;
        std::optional<int> after;  // the stored value afterwards; none: still absent
        // An accepted change raises one event even when the balance stays the same, as 999 + 0
        // does; a refused one raises none.
        std::optional<Change> event;
        const char* line;  // the refusal logged, or nullptr
    } cases[] = {
        {"absent key counts as 0", std::nullopt, Op::AddStars, 5, false, 5, Change{0, 5}, nullptr},
        {"998 + 1 reaches the cap", 998, Op::AddStars, 1, false, 999, Change{998, 999}, nullptr},
        {"999 + 1 is refused", 999, Op::AddStars, 1, true, 999, std::nullopt, kStarsOver},
        {"999 + 0 is still a stored change", 999, Op::AddStars, 0, false, 999, Change{999, 999}, nullptr},
        {"absent key + 1000 is refused", std::nullopt, Op::AddStars, 1000, true, std::nullopt, std::nullopt,
         kStarsOver},
        {"spend all", 3, Op::ConsumeStars, 3, true, 0, Change{3, 0}, nullptr},
        {"spend more than the balance", 3, Op::ConsumeStars, 4, false, 3, std::nullopt, kStarsUnder},
        {"spend from an absent key", std::nullopt, Op::ConsumeStars, 1, false, std::nullopt, std::nullopt,
         kStarsUnder},
        {"negative addition lowers", 10, Op::AddStars, -4, false, 6, Change{10, 6}, nullptr},
        {"negative addition below 0 is refused", 3, Op::AddStars, -4, true, 3, std::nullopt, kStarsUnder},
        {"negative spending raises", 10, Op::ConsumeStars, -5, true, 15, Change{10, 15}, nullptr},
        {"negative spending over 999 is refused", 995, Op::ConsumeStars, -5, false, 995, std::nullopt,
         kStarsOver},
        {"an int-limit addition does not wrap", 5, Op::AddStars, INT_MAX, true, 5, std::nullopt, kStarsOver},
        {"an int-limit spending does not wrap", 5, Op::ConsumeStars, INT_MIN, false, 5, std::nullopt,
         kStarsOver},
        {"int-limit negative addition", 5, Op::AddStars, INT_MIN, true, 5, std::nullopt, kStarsUnder},
        {"pearls: absent key", std::nullopt, Op::AddPearls, 7, false, 7, Change{0, 7}, nullptr},
        {"pearls: over the cap", 999, Op::AddPearls, 1, true, 999, std::nullopt, kPearlsOver},
        {"pearls: spend", 4, Op::ConsumePearls, 4, true, 0, Change{4, 0}, nullptr},
        {"pearls: overspend", 4, Op::ConsumePearls, 5, false, 4, std::nullopt, kPearlsUnder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool pearls = c.op == Op::AddPearls || c.op == Op::ConsumePearls;
        const char* key = pearls ? "Pearls" : "Stars";
        // Rows must not inherit a balance from the row before, and a row without a stored value
        // needs the key to be really absent.
        PlayerPrefs::DeleteAll();
        starEvents.clear();
        pearlEvents.clear();
        if (c.stored) PlayerPrefs::SetInt(key, *c.stored);

        // Created after the row's setup and anew for each row, so the line counts below concern
        // this one call.
        LogCapture log;
        bool result = false;
        switch (c.op) {
            case Op::AddStars:
                result = Wallet::AddStars(c.amount);
                break;
            case Op::ConsumeStars:
                result = Wallet::ConsumeStars(c.amount);
                break;
            case Op::AddPearls:
                result = Wallet::AddPearls(c.amount);
                break;
            case Op::ConsumePearls:
                result = Wallet::ConsumePearls(c.amount);
                break;
        }
        EXPECT_EQ(result, c.result);
        // Presence is checked apart from the value, because an absent key also reads as 0: a
        // refused change must not create the key.
        EXPECT_EQ(PlayerPrefs::HasKey(key), c.after.has_value());
        if (c.after) {
            // The fallback is a number that no row expects, so a missing key cannot pass for a
            // stored balance.
            EXPECT_EQ(PlayerPrefs::GetInt(key, -12345), *c.after);
        }
        EXPECT_FALSE(PlayerPrefs::HasKey(pearls ? "Stars" : "Pearls")) << "the other currency is untouched";

        const auto& events = pearls ? pearlEvents : starEvents;
        const auto& others = pearls ? starEvents : pearlEvents;
        EXPECT_TRUE(others.empty());
        if (c.event) {
            // An assertion that stops the test, since the next line reads the first element.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0], *c.event);
        } else {
            EXPECT_TRUE(events.empty());
        }
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
            // The count rules out a second message beside the expected one.
            EXPECT_EQ(log.Lines().size(), 1u);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

// Balances written outside the wallet (an edited file, a copy from an older build) must not let a sum
// leave 0..999 nor be overwritten by a refused change.
TEST_F(WalletTest, StoredValuesOutOfRangeAreReadAsTheNearestBound) {
    // The clamped balance is what the sum starts from and what the event reports, while the stored
    // number changes only on success. With 1500 stored, spending 1 goes 999 - 1 = 998 and
    // announces (999, 998); adding 1 would give 1000, so it is refused and 1500 stays.
    struct Case {
        const char* what;
        int stored;
        Op op;
        int amount;
        int readBefore;
        bool result;
        int after;
        std::optional<Change> event;
    } cases[] = {
        {"above the cap, spend", 1500, Op::ConsumeStars, 1, 999, true, 998, Change{999, 998}},
        {"above the cap, add is refused and the value kept", 1500, Op::AddStars, 1, 999, true, 1500,
         std::nullopt},
        {"below zero, add", -20, Op::AddStars, 5, 0, false, 5, Change{0, 5}},
        {"below zero, spend is refused and the value kept", -20, Op::ConsumeStars, 1, 0, false, -20,
         std::nullopt},
        {"int limit", INT_MAX, Op::ConsumeStars, 999, 999, true, 0, Change{999, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        starEvents.clear();
        PlayerPrefs::SetInt("Stars", c.stored);
        EXPECT_EQ(Wallet::Stars(), c.readBefore);
        EXPECT_EQ(c.op == Op::AddStars ? Wallet::AddStars(c.amount) : Wallet::ConsumeStars(c.amount),
                  c.result);
        EXPECT_EQ(PlayerPrefs::GetInt("Stars"), c.after);
        if (c.event) {
            ASSERT_EQ(starEvents.size(), 1u);
            EXPECT_EQ(starEvents[0], *c.event);
        } else {
            EXPECT_TRUE(starEvents.empty());
        }
    }
}

TEST_F(WalletTest, StoredValuesOfAnotherTypeNeverCrashOrWrap) {
    PlayerPrefs::SetFloat("Stars", 12.0f);
    EXPECT_EQ(Wallet::Stars(), 12) << "a whole float from an edited file still counts";
    // Neither whole nor in range: it is read as the cap.
    PlayerPrefs::SetFloat("Pearls", 5000.5f);
    EXPECT_EQ(Wallet::Pearls(), 999);
    PlayerPrefs::SetString("Stars", "lots");
    EXPECT_EQ(Wallet::Stars(), 0);
    // Text counts as 0, so spending 1 would go below zero.
    EXPECT_FALSE(Wallet::ConsumeStars(1));
    EXPECT_EQ(PlayerPrefs::GetString("Stars"), "lots") << "a refused change leaves the stored text alone";
}

TEST_F(WalletTest, AnOutOfRangeValueReadEveryFrameWarnsOnce) {
    PlayerPrefs::SetInt("Stars", 4000);
    LogCapture log;
    // A hundred reads stand for a label polling the balance each frame; the value is clamped every
    // time, but the log must not fill up.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Wallet::Stars(), 999);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(WalletTest, HandlersMayUnsubscribeAndSubscribeDuringARaise) {
    // Removes the fixture's recorder as well, so that the counts below cover only this test's
    // handlers.
    Wallet::onStarsChange.Clear();
    std::vector<std::string> calls;
    // Declared ahead of the lambdas, which capture them by reference: a handler's token is known
    // only once Add has returned. Zero stands for "not subscribed yet".
    Wallet::BalanceEvent::Token second = 0, late = 0;
    Wallet::BalanceEvent::Token first = Wallet::onStarsChange.Add([&](int, int) {
        calls.push_back("first");
        Wallet::onStarsChange.Remove(second);
        // The guard keeps the second raise from adding another "late".
        if (!late) late = Wallet::onStarsChange.Add([&](int, int) { calls.push_back("late"); });
    });
    second = Wallet::onStarsChange.Add([&](int, int) { calls.push_back("second"); });
    Wallet::BalanceEvent::Token self = 0;
    self = Wallet::onStarsChange.Add([&](int, int) {
        calls.push_back("self");
        Wallet::onStarsChange.Remove(self);
    });

    Wallet::AddStars(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}))
        << "a handler removed during the raise is skipped, one added waits for the next";
    // "self" removed itself in the first raise and "late" is now in the list. "first" removes
    // "second" again here, which must do no harm.
    calls.clear();
    Wallet::AddStars(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(Wallet::onStarsChange.Count(), 2u);
    Wallet::onStarsChange.Remove(first);
    Wallet::onStarsChange.Remove(late);
    EXPECT_EQ(Wallet::onStarsChange.Count(), 0u);
    calls.clear();
    Wallet::AddStars(1);
    EXPECT_TRUE(calls.empty());
}

// The fixture's recorder was subscribed first, so it notes (10, 7) before the refunding handler
// runs. That handler's AddStars raises a nested event from the balance already stored, (7, 8).
// This relies on the new value being written before handlers are called.
TEST_F(WalletTest, AChangeMadeByAHandlerIsAnnouncedWithItsOwnValues) {
    bool refunded = false;
    Wallet::onStarsChange.Add([&](int o, int n) {
        // Only a drop is refunded, and only once, so the nested raise cannot start another.
        if (n < o && !refunded) {
            refunded = true;
            Wallet::AddStars(1);
        }
    });
    PlayerPrefs::SetInt("Stars", 10);
    EXPECT_TRUE(Wallet::ConsumeStars(3));
    EXPECT_EQ(starEvents, (std::vector<Change>{{10, 7}, {7, 8}}));
    EXPECT_EQ(Wallet::Stars(), 8);
}

TEST_F(WalletTest, ComponentSubscriptionsEndWithTheirComponent) {
    engine::World world;
    Label* label = world.CreateObject("StarsLabel")->AddComponent<Label>();
    Label* other = world.CreateObject("PearlsLabel")->AddComponent<Label>();
    // Subscribed twice on purpose: one call is expected, and the single Remove below must end it
    // completely.
    Wallet::onStarsChange.Add(label, &Label::UpdateLabel);
    Wallet::onStarsChange.Add(label, &Label::UpdateLabel);
    Wallet::onStarsChange.Add(other, &Label::UpdateLabel);
    Wallet::AddStars(4);
    EXPECT_EQ(label->seen, (std::vector<Change>{{0, 4}})) << "subscribing the same method twice counts once";

    Wallet::onStarsChange.Remove(label, &Label::UpdateLabel);
    // Nothing unsubscribes this label by hand; destroying its object must be enough, or the next
    // raise would call into a dead component.
    world.DestroyImmediate(&other->gameObject());
    Wallet::AddStars(1);
    EXPECT_EQ(label->seen.size(), 1u);
    EXPECT_EQ(Wallet::onStarsChange.Count(), 1u) << "only the fixture's own handler is left";
}

}  // namespace
