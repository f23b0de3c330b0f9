#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Test scenes only: offers the pools what the game spawns from them before anything has spawned, so
// that a viewer of pooled templates finds them. "Wildlife" gets every lifeform of the game database that
// has its templates (one per name, or one per name and variant number), so creatures added to the
// database appear without touching the scene; `poolTemplates` adds others as "Pool/Template".
class PooledTemplateCatalog : public engine::Component {
public:
    bool wildlifeFromDatabase = true;
    std::string gameDatabase = "database";
    std::vector<std::string> poolTemplates;

    // The template names of the database's lifeforms that exist as templates.
    static std::vector<std::string> LifeformTemplates(const std::string& databaseFolder);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<PooledTemplateCatalog>& t);
};
