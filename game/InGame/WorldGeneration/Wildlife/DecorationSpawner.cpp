/*
 * Places a decoration that suits the biome under the spawner. OnEnable makes the chance draw and
 * starts a routine, which after its delay reads the biome zone, picks a template name from a fixed
 * table and places it from the wildlife pool. The placed object is held in spawnedDecoration,
 * through which OnDisable gives it back.
 */
#include "game/InGame/WorldGeneration/Wildlife/DecorationSpawner.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"

using Deeplume::Constants::SpawnPoolNames;

namespace {
struct BiomeDecorations {
    std::string_view biome;
    std::array<std::string_view, 3> templates;
    // Number of leading templates in use. It must match the names given, since the slots after
    // them are empty and would be drawn as an empty name.
    int count;
};
// The biome texts are compared with the names of the zone objects, so both must be spelled exactly
// alike.
constexpr std::array<BiomeDecorations, 6> kDecorations{{
    {"Arapoa", {"Nagaratua0", "Nagaratua1", "Nagaratua2"}, 3},
    {"Iatuku", {"Iatukuwetu0", "Iatukuwetu1"}, 2},
    {"Pokapango", {"Ringamariko0", "Ringamariko1", "Ringamariko2"}, 3},
    {"Kuiti", {"Nenewiti0", "Nenewiti1"}, 2},
    {"Kore", {"Nikaukau"}, 1},
    {"Wahitapu", {"Mamaitapu0", "Mamaitapu1"}, 2},
}};
}  // namespace

void DecorationSpawner::Reflect(engine::TypeBuilder<DecorationSpawner>& t) {
    t.Field("probability", &DecorationSpawner::probability, 0.0, 1.0)
        .Field("spawnDelay", &DecorationSpawner::spawnDelay, 0.0, 600.0)
        .Field("biomeLayer", &DecorationSpawner::biomeLayer)
        .Routine("PlaceDecoration", &DecorationSpawner::PlaceDecoration);
}

std::string_view DecorationSpawner::DecorationFor(std::string_view biome) {
    for (const auto& d : kDecorations)
        if (d.biome == biome) return d.templates[static_cast<size_t>(engine::Random::Range(0, d.count))];
    return {};
}

void DecorationSpawner::OnEnable() {
    // The draw is made once per enabling, before the delay; a probability of 0 never starts the
    // routine.
    if (engine::Random::Value() < probability) StartRoutine("PlaceDecoration");
}

engine::Routine DecorationSpawner::PlaceDecoration() {
    co_await engine::Seconds(spawnDelay);
    engine::Vector3 at = transform().Position();
    const engine::Collider2D* zone = engine::Physics2D::OverlapPoint({at.x, at.y}, biomeLayer);
    biomeName = zone ? zone->gameObject().name : "Iatuku";
    // The view points into the constant table, so it stays valid without a copy.
    std::string_view name = DecorationFor(biomeName);
    if (name.empty()) co_return;
    spawnedDecoration.Place(engine::Pools::Get().Pool(SpawnPoolNames::Wildlife), name, at,
                            transform().Rotation(), true);
}

void DecorationSpawner::OnDisable() {
    // During shutdown the decoration is left where it is instead of going back to the pool.
    if (!applicationQuitting) spawnedDecoration.Return();
}

void DecorationSpawner::OnApplicationQuit() {
    applicationQuitting = true;
}
