#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "game/Services/Data/RevelationMethod.h"

// Encyclopedia record of the first releases, still a field type of pending discoveries; nothing
// creates or fills one any more.
struct Animal {
    std::string name;
    bool dynamicSpawn = false;
    engine::TemplateRef template_;  // `template` in the old record; a keyword here
    float minimumDepth = 0.0f;
    float maximumDepth = 0.0f;
    float minimumSize = 0.0f;
    float maximumSize = 0.0f;
    float rarity = 0.0f;
    bool matchDifficulty = false;
    int minimumDifficulty = 0;
    int maximumDifficulty = 0;
    int maximumPerChunk = 0;
    RevelationMethod revelationMethod = RevelationMethod::Discoverable;
    int discoveryReward = 0;
    bool specialDiscoveryMethod = false;
    bool biomeArapoa = false;
    bool biomeIatuku = false;
    bool biomeKore = false;
    bool biomeKuiti = false;
    bool biomeHoro = false;
    bool biomePokapango = false;
    bool biomeWahitapu = false;
    std::vector<int> biomeIds;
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
