#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/Data/Ability.h"
#include "game/Services/Data/Jellyfish.h"
#include "game/Services/Data/KohatoraPieceData.h"
#include "game/Services/Data/KohatoraRecipe.h"
#include "game/Services/Data/LifeformConfig.h"

// The game's authored data: playable jellyfish (entry 0 is the default one), abilities in display
// order, every lifeform of the world and the Kohatora recipes. It lives in content/database as JSON
// files, each an object holding some of the lists below under their field names.
class GameDatabase {
public:
    static constexpr std::string_view ContentFolder = "database";
    static constexpr std::string_view ContentFiles[] = {"jellyfishes.json", "abilities.json",
                                                        "lifeforms.json", "kohatora.json"};

    std::vector<Jellyfish> jellyfishes;
    std::vector<Ability> abilities;
    std::vector<Tovek::KohatoraPieceData> kohatoraPieces;
    std::vector<KohatoraRecipe> kohatoraRecipes;

    const std::vector<Deeplume::NPC::LifeformConfig>& Lifeforms() const { return lifeforms; }

    // Reads and checks the database files of `folder` (relative to the content root). Every fault is
    // logged as an error naming the file and the record; then nothing changes and the result is false.
    bool LoadFromContent(std::string_view folder = ContentFolder);
    // The same over file contents already parsed: (file name for messages, its JSON object).
    bool LoadFromJson(const std::vector<std::pair<std::string, nlohmann::json>>& files);
    // The faults of this database's content, each naming its record; empty when it is sound.
    std::vector<std::string> Validate() const;
    bool IsLoaded() const { return loaded; }
    // The faults of the last refused load, each naming its file or record and the rule it breaks.
    const std::vector<std::string>& LoadErrors() const { return loadErrors; }

private:
    friend class GameDatabaseReader;
    std::vector<Deeplume::NPC::LifeformConfig> lifeforms;
    bool loaded = false;
    std::vector<std::string> loadErrors;
};
