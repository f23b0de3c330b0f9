#pragma once
#include <string_view>

#include "tovek/Structs/Int2.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class GameDatabase;

namespace Deeplume::Kohatora {

// How the assembler screen draws: pieces as glowing stone tablets tinted from their type's name, the
// board's cells, and the pop-up's icons, all procedural.
class KohatoraPieceLook {
public:
    static constexpr const char* Atlas = "KohatoraAssembler";

    // Sizes the rounded rectangle on `piece` (pivot at its bottom-left corner) to `size` cells of
    // `cell` UI units and tints it from `type`.
    static void Shape(engine::SceneObject& piece, std::string_view type, Tovek::Int2 size, float cell);
    // Faded, as a showcase piece of a target not yet assembled.
    static void Dim(engine::SceneObject& piece, bool dim);
    // Adds the board's cells under `board` (its position their bottom-left corner) once.
    static void DrawBoard(engine::SceneObject& board, int cells, float cell);
    // The category icons ("lifeformIcon", "jellyfishIcon", "abilityIcon") and one illustration per
    // lifeform, named after it, in the atlas Atlas.
    static void PaintIcons(engine::World& world, const GameDatabase* database);
};

}  // namespace Deeplume::Kohatora
