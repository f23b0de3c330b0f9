#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "Layout.h"

namespace chunkgen {

// What the game needs of the chunk content, checked before the scenes are written and again on the
// scenes themselves. Every problem names the file and the line it comes from.

// The list: every scene the loader can draw is there once, with a layout of its kind and a biome.
void CheckSceneList(const ChunkContent& content, std::vector<Problem>& problems);

// A layout as one scene uses it (mirrored when the scene says so): its edges are rock but at the middle
// of its open sides, all its water can be reached, and in every outcome of its guides and mazes the
// player still has a way on; a start layout has its egg's place lit with a clear way up above it.
void CheckLayout(const SceneEntry& entry, const Layout& layout, std::vector<Problem>& problems);

// A generated scene: the object structure the loader relies on, the chunk facing its way, exits at the
// middle of their sides one portal wide, triggers only the player reaches, nothing outside its square.
void CheckScene(const SceneEntry& entry, const nlohmann::json& scene, std::vector<Problem>& problems);

// The pooled pieces the chunks use: the return connector loads back (its connector turned 180 degrees)
// on the player-only layer; the layer collides with the player alone.
void CheckSharedContent(const nlohmann::json& returnConnector, const std::string& returnConnectorFile,
                        const nlohmann::json& layers, const std::string& layersFile,
                        std::vector<Problem>& problems);

// A mood zone's template: one object carrying AudioMoodZone and a trigger collider, which the chunk
// scenes replace by a box over the zone's rows.
bool CheckMoodTemplate(const nlohmann::json& moodTemplate, const std::string& file,
                       std::vector<Problem>& problems);

// The exit hole's template: one object with ExitHole and a trigger collider on the player-only layer.
void CheckExitHoleTemplate(const nlohmann::json& holeTemplate, const std::string& file,
                           std::vector<Problem>& problems);

// The talking statues' templates (every template with a Tiki): each hint key has its text in the
// English table, and is no preference key of the game's own, since a statue counts its showings in the
// preferences under its hint's key.
void CheckTikiTemplates(const std::string& templatesDir, const std::string& englishTable,
                        std::vector<Problem>& problems);

}  // namespace chunkgen
