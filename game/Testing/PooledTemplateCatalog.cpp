/*
 * Prepares templates in the spawn pools on Awake from two sources: the lifeform database, which
 * feeds the wildlife pool, and the component's own list of entries. LifeformTemplates turns the
 * database records into names and is static, so the list can be had without a component. Database
 * names are checked against the existing templates, while listed entries are checked only for
 * their form.
 */
#include "game/Testing/PooledTemplateCatalog.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/Data/SharedGameDatabase.h"

void PooledTemplateCatalog::Reflect(engine::TypeBuilder<PooledTemplateCatalog>& t) {
    t.Field("wildlifeFromDatabase", &PooledTemplateCatalog::wildlifeFromDatabase)
        .Field("gameDatabase", &PooledTemplateCatalog::gameDatabase)
        .Field("poolTemplates", &PooledTemplateCatalog::poolTemplates);
}

std::vector<std::string> PooledTemplateCatalog::LifeformTemplates(const std::string& databaseFolder) {
    std::vector<std::string> names;
    const GameDatabase& db = SharedGameDatabase::Get(databaseFolder);
    for (const auto& lifeform : db.Lifeforms()) {
        const std::string& name = lifeform.LifeformName();
        int variants = lifeform.NumberOfVariants();
        // Without variants the bare name is the template. Otherwise numbers from 0 are appended,
        // so "X" with 2 variants is looked up as X0 and X1, and a variant lacking its template is
        // skipped alone.
        if (variants <= 0) {
            if (engine::TemplateExists(name)) names.push_back(name);
            continue;
        }
        for (int i = 0; i < variants; ++i)
            if (engine::TemplateExists(name + std::to_string(i))) names.push_back(name + std::to_string(i));
    }
    return names;
}

void PooledTemplateCatalog::Awake() {
    engine::Pools& pools = engine::Pools::Get(world());
    if (wildlifeFromDatabase) {
        engine::SpawnPool& wildlife = pools.Pool(Deeplume::Constants::SpawnPoolNames::Wildlife);
        for (const std::string& name : LifeformTemplates(gameDatabase)) wildlife.Prepare(name);
    }
    for (const std::string& entry : poolTemplates) {
        size_t slash = entry.find('/');
        // Both sides of the first slash must hold text: "/B" and "A/" are refused, while "A/B/C"
        // means template "B/C" in pool "A".
        if (slash == std::string::npos || slash == 0 || slash + 1 == entry.size()) {
            engine::Log::Warning("PooledTemplateCatalog: '" + entry + "' is not Pool/Template; left out.");
            continue;
        }
        pools.Pool(entry.substr(0, slash)).Prepare(entry.substr(slash + 1));
    }
}
