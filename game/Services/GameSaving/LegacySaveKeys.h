/*
 * Holds the fixed vocabulary of the legacy preferences as compile-time constants, with lookups
 * over it. Recovery walks the game database, keeps the entries whose name or id is listed here,
 * and reads the preference stored under that name, or under the id with "U" appended. The obsolete
 * lifeform keys are walked directly instead, and each maps to a name in the fauna list.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

namespace Deeplume::Services::GameSaving {

// The preference keys and names of the app versions that kept progress one key per unlocked thing
// (before 1.2.0). Stored on players' devices and in their cloud copies: never change a value.
class LegacySaveKeys {
public:
    // The declared size has to equal the number of names. One name too few would leave an empty
    // view at the end, and IsFauna would then accept an empty string; the same holds for the lists
    // below.
    static constexpr std::array<std::string_view, 36> Fauna = {
        "Anahera",     "Heru",       "Hikukiore",  "Honumara",   "Ikakina",     "Karapoga",
        "Kotiri",      "Koupaihana", "Kraga",      "Kutukuura",  "Makonui",     "Makotaipo",
        "Makuru",      "Mapura",     "Matakohatu", "Momona",     "Mutamara",    "Nakahika",
        "Nanakia",     "Nimoari",    "Nimoariti",  "Nogohika",   "Opupu",       "Parakuka",
        "Patapaihana", "Piripi",     "Purapaari",  "RangaRanga", "Roimatapera", "Taeroporo",
        "Tarakona",    "Taringanui", "Tokitaki",   "Uganga",     "Unamaene",    "Wakakakao"};
    static constexpr std::array<std::string_view, 13> Flora = {
        "Areongero", "Harorekino", "Humenganui", "Iatukuwetu",  "Mahanahae",   "Mamaitapu",   "Nagaratua",
        "Nenewiti",  "Nikaukau",   "Ramamate",   "Ramapingore", "Ringamariko", "Totokupiapia"};
    static constexpr std::array<std::string_view, 5> Jellyfishes = {"Karuirapa", "Kirimiru", "Mahanaiti",
                                                                    "Manawanui", "Rimakopi"};

    // One id may begin another, as "AP" begins "APa", so ids are compared whole. The stored unlock
    // keys stay distinct too: "APU" and "APaU".
    static constexpr std::string_view AbilityAntidoteID = "AP";
    static constexpr std::string_view AbilityAntiparasiteID = "APa";
    static constexpr std::string_view AbilityLightBoostID = "LB";
    static constexpr std::string_view AbilityMagnetID = "PM";
    static constexpr std::string_view AbilityShockwaveID = "SW";
    static constexpr std::string_view AbilitySpeedBoostID = "SB";
    static constexpr std::string_view AbilityStunID = "SF";
    static constexpr std::string_view AbilitySupersenseID = "SS";
    // IsAbilityID searches this list while AbilityNameForID searches the table below. An id added
    // to one but not the other would be accepted without having a name.
    static constexpr std::array<std::string_view, 8> Abilities = {
        AbilityAntidoteID,  AbilityAntiparasiteID, AbilityLightBoostID, AbilityMagnetID,
        AbilityShockwaveID, AbilitySpeedBoostID,   AbilityStunID,       AbilitySupersenseID};
    // The outer braces are for std::array and the inner ones for the array inside it; pairs in
    // braces need both.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> AbilityNamesByID = {{
        {AbilityAntidoteID, "Antidote"},
        {AbilityAntiparasiteID, "Antiparasite"},
        {AbilityLightBoostID, "LightBoost"},
        {AbilityMagnetID, "Magnet"},
        {AbilityShockwaveID, "Shockwave"},
        {AbilitySpeedBoostID, "SpeedBoost"},
        {AbilityStunID, "Stun"},
        {AbilitySupersenseID, "Supersense"},
    }};

    // Lifeform keys of still older versions and the names the lifeforms have now.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> ObsoleteLifeformKeys = {{
        {"Anglerfish", "Nogohika"},
        {"BlobEel", "Unamaene"},
        {"BobbitWorm", "Kutukuura"},
        {"BulbFish", "Mapura"},
        {"Fangtooth", "Nimoari"},
        {"FangtoothBaby", "Nimoariti"},
        {"Hatchetfish", "Tokitaki"},
        {"MaoUru", "Makuru"},
        {"MaoNui", "Makonui"},
        {"MonsterZone", "Mutamara"},
        {"Piranha", "Wakakakao"},
        {"Viperfish", "Nakahika"},
        {"Dragonfish", "Tarakona"},
        {"BlobFish", "Momona"},
        {"SpikeFish", "Ikakina"},
        {"VampyroteuthisInfernalis", "Taringanui"},
        {"SepiaVeneniferum", "Patapaihana"},
    }};

    // The two spellings differ only in the case of the sixth letter. The fauna list has the old
    // one, so recovery converts this key in a step of its own.
    static constexpr std::string_view NEW_RANGARANGA_KEY = "Rangaranga";
    static constexpr std::string_view OLD_RANGARANGA_KEY = "RangaRanga";
    static constexpr std::string_view BestScore = "BS";
    static constexpr std::string_view GamesPlayed = "GP";
    static constexpr std::string_view TimePlayed = "TP";
    // A true value stands for three usable slots; a false or absent one stands for one.
    static constexpr std::string_view ThirdAbilitySlotUnlocked = "TASU";
    // Works in reverse: a stored false means that the intro tutorial is finished.
    static constexpr std::string_view TUTORIAL_ACTIVE = "TA";
    // Only the presence of this key counts in recovery, not its value.
    static constexpr std::string_view TUTORIAL_HUMENGANUI = "TutorialHumenganui";
    static constexpr std::string_view UA_ONQUIT_DIFFICULTY = "UAAED";
    static constexpr std::string_view UA_ONQUIT_CAUSEOFDEATH = "UAAECD";
    static constexpr std::string_view UA_ONQUIT_ACTIVEMENU = "UAAEM";
    static constexpr std::string_view UA_ONQUIT_SESSIONGAMES = "UAAESG";

    static bool IsFauna(std::string_view name);
    static bool IsFlora(std::string_view name);
    static bool IsJellyfish(std::string_view name);
    static bool IsAbilityID(std::string_view id);
    // The current ability name of a legacy id; empty for an unknown id.
    static std::string_view AbilityNameForID(std::string_view id);
    // Ten characters spelling "RangaRanga": the old spelling of "Rangaranga".
    static bool IsOldRangarangaKey(std::string_view key) { return key == OLD_RANGARANGA_KEY; }
};

}  // namespace Deeplume::Services::GameSaving
