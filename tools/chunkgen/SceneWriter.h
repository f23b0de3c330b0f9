#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Layout.h"
#include "Style.h"

namespace chunkgen {

constexpr int kPlayerTriggersLayer = 11;  // "PlayerTriggers": reached by the player only
constexpr int kWallsLayer = 8;
constexpr int kBiomesLayer = 18;  // "Biomes": zones found by queries, touching nothing

// The chunk's frame: where its cells lie and which way it faces.
struct ChunkFrame {
    float top = kChunkSize;  // y of the grid's top edge in the chunk's own frame
    float left = -kChunkSize / 2;
    float facing = 0;  // degrees about z of the chunk object

    static ChunkFrame For(Frame frame, char sceneKind);
    Vec2 CellCentre(int row, int col) const;
    Vec2 ExitPoint(Side side) const;
    static float ExitAngle(Side side);
    // A point of the chunk's frame in the axes of the world, relative to the chunk's position.
    Vec2 ToWorldAxes(Vec2 p) const;
};

// The templates of the mood zones, by mood word ("danger"), as read from content/templates.
using MoodTemplates = std::map<std::string, nlohmann::json>;

// The scene of one chunk, built from its (already mirrored) layout in its biome's look.
nlohmann::ordered_json BuildScene(const SceneEntry& entry, const Layout& layout, const BiomeStyle& style,
                                  const MoodTemplates& moodTemplates);

// Whether a component type is one of the 2D colliders.
bool IsColliderType(const std::string& type);

// A mood zone: the template's object on the player-only layer, its trigger a box over the zone's rows.
nlohmann::ordered_json MoodZoneObject(const MoodZone& zone, const nlohmann::json& moodTemplate,
                                      const ChunkFrame& frame);

}  // namespace chunkgen
