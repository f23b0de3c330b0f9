/*
 * Checks how AchievementManager turns names and steps into calls to the game service, and what it
 * does with the answers. A call made while signed in leaves a pending answer, and the service's
 * state changes only when Frame delivers it, so the tests look both before and after that frame.
 * Calls made while signed out, or with a name that has no identifier, must leave nothing pending.
 * Logging of answers depends on the debugMode flag of Ombrel, which the manager may consult but
 * must not bring into being.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "tests/game/Achievements/ServicesFixture.h"

using engine::GameServices;
using engine::LogCapture;
using Op = engine::GameServicesOperation;
using Status = engine::GameServicesStatus;

namespace {

class AchievementsTest : public ServicesFixture {};

int Steps(const std::string& id) {
    // An identifier the service does not know makes value() throw, so a wrong id fails the test
    // instead of reading as zero steps.
    return GameServices::Achievement(id).value().currentSteps;
}
bool Completed(const std::string& id) {
    return GameServices::Achievement(id).value().completed;
}

TEST_F(AchievementsTest, EveryNameHasItsOwnConfiguredIdentifierKnownToTheService) {
    std::set<std::string> seen;
    // Walks the enum's own member list, so a newly added name is covered without touching this
    // test.
    for (const auto& member : AchievementNameMembers) {
        SCOPED_TRACE(std::string(member.name));
        std::string id = AchievementManager::GetAchievementId(member.value);
        EXPECT_FALSE(id.empty());
        // insert() reports false in second when the identifier is already there, which catches two
        // names sharing one.
        EXPECT_TRUE(seen.insert(id).second) << "identifiers are distinct";
        EXPECT_TRUE(GameServices::Achievement(id).has_value()) << "the account configures " << id;
    }
    EXPECT_EQ(AchievementsIds::treasureHunter(),
              AchievementManager::GetAchievementId(AchievementName::treasureHunter));
    EXPECT_FALSE(AchievementsIds::Leaderboard().empty());
    // 11 and -1 are values without a name, beyond either end of the enum; the lookup answers with
    // an empty string.
    EXPECT_EQ(AchievementManager::GetAchievementId(static_cast<AchievementName>(11)), "");
    EXPECT_EQ(AchievementManager::GetAchievementId(static_cast<AchievementName>(-1)), "");
}

TEST_F(AchievementsTest, UnlocksByNameAndByIdentifierWhenTheAnswerArrives) {
    SignIn();
    const std::string& strongWill = AchievementsIds::strongWill();
    const std::string& novice = AchievementsIds::noviceSurvivor();
    AchievementManager::ReportAchievement(AchievementName::strongWill);
    AchievementManager::ReportAchievementById(novice);
    // Neither call waits for the other: both answers are outstanding, and the achievement stays
    // incomplete until the frame delivers them.
    EXPECT_EQ(GameServices::PendingAnswers(), 2u) << "both sent at once";
    EXPECT_FALSE(Completed(strongWill));
    Frame();
    EXPECT_TRUE(Completed(strongWill));
    EXPECT_TRUE(Completed(novice));
    // A third achievement, never reported, shows that the reports touched only their own targets.
    EXPECT_FALSE(Completed(AchievementsIds::eliteSurvivor()));
}

TEST_F(AchievementsTest, AnUnknownNameIsRefusedWithALogLine) {
    SignIn();
    for (int value : {11, -1}) {
        LogCapture log;
        AchievementManager::ReportAchievement(static_cast<AchievementName>(value));
        EXPECT_TRUE(log.Contains("AchievementManager: Can't report achievement . Id is null or empty."));
        // The step path must refuse the same values. Pending answers are counted after both calls,
        // so a request from either one would show.
        AchievementManager::IncrementAchievement(static_cast<AchievementName>(value), 1);
        EXPECT_EQ(GameServices::PendingAnswers(), 0u);
    }
}

TEST_F(AchievementsTest, NothingReachesTheServiceWhileSignedOut) {
    // Unlike an unknown name, being signed out is no error, so these calls must stay silent.
    LogCapture log;
    AchievementManager::ReportAchievement(AchievementName::autodidact);
    AchievementManager::IncrementAchievement(AchievementName::newborn, 1);
    AchievementManager::IncrementAchievementById(AchievementsIds::fullOfStars(), 3);
    EXPECT_EQ(GameServices::PendingAnswers(), 0u);
    EXPECT_TRUE(log.Lines().empty());
    SignIn();
    // This frame would deliver anything that had been held back for the sign-in, which makes the
    // checks below meaningful.
    Frame();
    EXPECT_FALSE(Completed(AchievementsIds::autodidact())) << "not queued for later";
    EXPECT_EQ(Steps(AchievementsIds::newborn()), 0);
}

TEST_F(AchievementsTest, StepsAreRoundedToWholeNumbersHalvesToEven) {
    SignIn();
    const std::string& id = AchievementsIds::fullOfStars();  // a total far above these steps
    struct Case {
        // The halves tell the rounding modes apart: 2.5 goes down to 2 while 1.5 and 3.5 go up to
        // 2 and 4, where rounding halves up would give 3 for 2.5. A step of -0.4 becomes 0 and
        // takes nothing away.
        float step;
        int sent;
    } cases[] = {{1.0f, 1}, {10.0f, 10}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {-0.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // All cases add to one achievement, so each is measured as a difference from the count
        // before it.
        int before = Steps(id);
        AchievementManager::IncrementAchievementById(id, c.step);
        Frame();
        EXPECT_EQ(Steps(id) - before, c.sent);
    }
}

TEST_F(AchievementsTest, SteppedAchievementsCompleteAtTheirTotal) {
    SignIn();
    Ombrel::Instance()->debugMode = true;
    const std::string& id = AchievementsIds::foodChain();
    // The total is read from the service, so the test survives a change to the configured number;
    // it must exceed 1 for the "one short" stage to exist.
    const int total = GameServices::Achievement(id)->totalSteps;
    ASSERT_GT(total, 1);
    // Stops one step short. The increments are all sent before a single frame answers them, so
    // steps in flight together must add up and not overwrite each other.
    for (int i = 1; i < total; ++i) AchievementManager::IncrementAchievement(AchievementName::foodChain, 1);
    Frame();
    EXPECT_EQ(Steps(id), total - 1);
    EXPECT_FALSE(Completed(id));
    // Capture starts after the earlier answers have arrived; debug mode logs those too, and they
    // would otherwise satisfy the check before the last step was answered.
    LogCapture log;
    AchievementManager::IncrementAchievement(AchievementName::foodChain, 1);
    Frame();
    EXPECT_TRUE(Completed(id));
    EXPECT_TRUE(log.Contains("Achievement increment successfully reported to Google Play: " + id));

    // The debug button's ten steps, on a fresh achievement.
    const std::string& chests = AchievementsIds::treasureHunter();
    AchievementManager::IncrementAchievementById(chests, 10);
    Frame();
    EXPECT_EQ(Steps(chests), 10);
}

TEST_F(AchievementsTest, AnswersAreLoggedOnlyInDebugMode) {
    SignIn();
    Ombrel* ombrel = Ombrel::Instance();
    struct Case {
        bool debug;
        bool fail;
        bool increment;
        std::string expected;  // empty: nothing logged
    } cases[] = {
        {false, false, false, ""},
        {false, true, true, ""},
        {true, false, false,
         "Achievement successfully reported to Google Play: " + AchievementsIds::botanist()},
        {true, true, false, "Failed to report achievement to Google Play: " + AchievementsIds::botanist()},
        {true, true, true,
         "Failed to report achievement increment to Google Play: " + AchievementsIds::botanist()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ombrel->debugMode = c.debug;
        // The scripted failure is consumed by the next operation of the matching kind, so the kind
        // has to follow the call made below.
        if (c.fail)
            GameServices::ScriptNext(c.increment ? Op::IncrementAchievement : Op::ReportProgress,
                                     {Status::NetworkError, 0});
        LogCapture log;
        if (c.increment) {
            AchievementManager::IncrementAchievement(AchievementName::botanist, 1);
        } else {
            AchievementManager::ReportAchievement(AchievementName::botanist);
        }
        EXPECT_TRUE(log.Lines().empty()) << "the line waits for the answer";
        Frame();
        if (c.expected.empty()) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            // Exactly one line, so that a failure cannot also be logged as a success.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].second, c.expected);
        }
    }
}

TEST_F(AchievementsTest, TheAnswerOfAReportDoesNotCreateThePlayManager) {
    SignIn();
    // Ombrel::Instance() is deliberately not called in this test. The answer has to read the debug
    // setting without creating the object, since HasInstance() below would then be true.
    AchievementManager::ReportAchievement(AchievementName::autodidact);
    Frame();
    EXPECT_TRUE(Completed(AchievementsIds::autodidact()));
    EXPECT_FALSE(Ombrel::HasInstance());
}

}  // namespace
