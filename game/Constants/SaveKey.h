#pragma once
#include <array>

// Keys of the preference store and the saved game, and tutorial names. These strings are stored on
// players' devices and in their cloud copies: never change a value.
class SaveKey {
public:
    static constexpr const char* SaveGameVersion = "SaveGameVersion";
    static constexpr const char* Autosave_V2 = "Autosave_V2";
    static constexpr const char* GPGSLegacyAutosave = "Autosave";
    // Set once the preferences of the versions before 1.2.0 have been converted into the saved game.
    static constexpr const char* LegacySaveDataConverted = "LegacySaveDataConverted";
    static constexpr const char* Stars = "Stars";
    static constexpr const char* Pearls = "Pearls";
    static constexpr const char* LeaderboardGuardianData = "LeaderboardGuardianData";
    static constexpr const char* SelectedJellyfish = "SelectedJellyfish";
    static constexpr const char* NextPuzzleCounter = "NPC";
    static constexpr const char* HasClickedScreenshot = "HCSB";
    static constexpr const char* StartGiftOffered = "SGO";
    static constexpr const char* TUTORIAL_INTRO = "Intro";
    static constexpr const char* TUTORIAL_HIDE_IN_ANEMONE = "HideInAnemone";
    static constexpr const char* MusicVolume = "MusicVolume";
    static constexpr const char* SfxVolume = "SfxVolume";
    static constexpr const char* ReplayEnabled = "RE";
    static constexpr const char* AchievementTutorialFinished = "ATF";
    static constexpr const char* AchievementLetterCleaner = "ALC";
    static constexpr const char* OutputMonitoring = "OM";
    static constexpr const char* ABTesterType = "ABTT";
    static constexpr const char* ShareScoreIncentiveCountdown = "SSIC";
    static constexpr const char* LastIncentiveTime = "LIT";
    static constexpr const char* LikedGameOnFacebook = "LOF";
    static constexpr const char* FollowedGameOnTwitter = "FOT";
    static constexpr const char* HasRated = "HR";
    static constexpr const char* LastRateTime = "LRT";
    static constexpr const char* TotalRatePopup = "TRP";
    static constexpr const char* GooglePlaySignedUp = "GPSU";
    static constexpr const char* LegacySaveKey_GameoverAdTotal = "GAT";
    static constexpr const char* LegacySaveKey_GameoverAdCountdown = "GAC";
    static constexpr const char* LegacySaveKey_ClickedWatchAdIncentive = "CWAI";
    static constexpr const char* LegacySaveKey_ReviveCounter = "ReviveCounter";

    // Piece types of the lifeforms unlocked from Kohatora pieces, in the order they are found.
    using PieceList = std::array<const char*, 3>;
    static constexpr PieceList KohatorasForAnahera = {"AnaheraHead_3x1", "AnaheraLeftWing_2x2",
                                                      "RightWing_1x2"};
    static constexpr PieceList KohatorasForHonumara = {"ReptileHead_1x2", "Sun_2x2", "FeetFin_3x1"};
    static constexpr PieceList KohatorasForMatakohatu = {"MatakohatuSkull_2x2", "MatakohatuJaw_2x1",
                                                         "MatakohatuShield_1x3"};
};
