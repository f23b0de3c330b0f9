/*
 * Plain data without behaviour: numbers and flags with explicit defaults, and texts and a list
 * that start empty.
 */
#pragma once
#include <string>
#include <vector>

#include "game/Services/Data/RevelationMethod.h"

// Plant record of the first releases' encyclopedia; like Animal, only a field type now.
struct AnemoneOrPlant {
    std::string name;
    bool dynamicSpawn = false;
    int variants = 0;
    float rarity = 0.0f;
    bool matchDifficulty = false;
    int minimumDifficulty = 0;
    int maximumDifficulty = 0;
    float minimumSize = 0.0f;
    float maximumSize = 0.0f;
    // Named explicitly, so a new record does not depend on the order of the enum.
    RevelationMethod revelationMethod = RevelationMethod::Discoverable;
    int discoveryReward = 0;
    bool specialDiscoveryMethod = false;
    // Biomes are held twice, as ids here and as seven flags below; the struct does not link them,
    // so a writer sets both.
    std::vector<int> biomeIds;
    bool biomeArapoa = false;
    bool biomeIatuku = false;
    bool biomeKore = false;
    bool biomeKuiti = false;
    bool biomeHoro = false;
    bool biomePokapango = false;
    bool biomeWahitapu = false;
    // Ten languages, each with its own name and description members, so code picks a language by
    // member, not by key.
    std::string ENG_name, ENG_description;
    std::string FR_name, FR_description;
    std::string ES_name, ES_description;
    std::string PT_name, PT_description;
    std::string IT_name, IT_description;
    std::string DE_name, DE_description;
    std::string RU_name, RU_description;
    std::string JP_name, JP_description;
    std::string KR_name, KR_description;
    std::string ZH_name, ZH_description;
};
