/*
 * Draws pieces, board cells and icons for the assembler screen out of rounded rectangles and
 * generated sprites. Shape sizes a piece's rectangle in board cells and colours it from its type,
 * while DrawBoard lays out the grid with the same cell size and gap, so both must be given the
 * same cell value to line up. Dim changes only the alpha of a rectangle. DrawBoard and PaintIcons
 * each look for something they created earlier and do nothing when it is there, so repeated calls
 * are harmless.
 */
#include "game/Services/Kohatora/KohatoraPieceLook.h"

#include <algorithm>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UIRoundedRect.h"
#include "engine/ui/UIShapes.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/UI/Encyclopedia/LifeformIcons.h"

namespace Deeplume::Kohatora {

namespace {

constexpr int kGap = 6;  // between neighbouring pieces on the board
constexpr const char* kCellName = "BoardCell";
const engine::Color kAqua{0.31f, 0.78f, 0.82f, 0.95f};
const engine::Color kViolet{0.59f, 0.47f, 0.86f, 0.95f};

// A stable tint between the game's aqua and violet, from the type's name.
engine::Color Tint(std::string_view type) {
    // FNV-1a over the bytes of the name: the same type gets the same colour in every run, which
    // std::hash would not promise. The unsigned multiplication wraps by design.
    uint32_t h = 2166136261u;
    for (char c : type) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // The remainder lies in 0..999, so dividing by 999 covers the full range: remainder 0 is pure
    // aqua, 999 pure violet.
    return engine::Color::Lerp(kAqua, kViolet, static_cast<float>(h % 1000) / 999.0f);
}

}  // namespace

void KohatoraPieceLook::Shape(engine::SceneObject& piece, std::string_view type, Tovek::Int2 size,
                              float cell) {
    auto* rect = piece.GetComponent<engine::UIRoundedRect>();
    if (!rect) return;
    // The gap comes off the whole piece, not off each cell: 3 x 1 cells of 50 units give 144 x 44.
    // The lower bound keeps a piece of size 0 x 0 at one unit instead of a negative size.
    const int w = std::max(1, static_cast<int>(size.x * cell) - kGap);
    const int h = std::max(1, static_cast<int>(size.y * cell) - kGap);
    rect->SetPivot(engine::Pivot::BottomLeft);
    rect->SetDimensions(w, h);
    rect->SetCornerRadius(std::max(2, static_cast<int>(cell * 0.18f)));
    const engine::Color tint = Tint(type);
    rect->SetColor(tint);
    rect->SetGradient(true, engine::Color::Lerp(tint, engine::Color{0.04f, 0.1f, 0.14f, 0.95f}, 0.55f));
    rect->SetBorder(std::max(1, static_cast<int>(cell * 0.04f)), engine::Color{0.85f, 0.97f, 1.0f, 0.8f});
}

void KohatoraPieceLook::Dim(engine::SceneObject& piece, bool dim) {
    if (auto* rect = piece.GetComponent<engine::UIRoundedRect>()) rect->SetAlpha(dim ? 0.3f : 1.0f);
}

void KohatoraPieceLook::DrawBoard(engine::SceneObject& board, int cells, float cell) {
    // The first cell doubles as the marker that the board is drawn. A later call with another
    // count or cell size therefore changes nothing.
    if (board.transform.Find(kCellName)) return;
    engine::World& world = board.world();
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            engine::SceneObject* o = world.CreateObject(kCellName, &board.transform);
            // Half the gap insets each cell from its grid corner: with cells of 50 units, column 2
            // starts at 103.
            o->transform.SetLocalPosition({i * cell + kGap / 2.0f, j * cell + kGap / 2.0f, 0.0f});
            auto* rect = o->AddComponent<engine::UIRoundedRect>();
            rect->SetPivot(engine::Pivot::BottomLeft);
            rect->SetDimensions(static_cast<int>(cell) - 2 * kGap, static_cast<int>(cell) - 2 * kGap);
            rect->SetCornerRadius(static_cast<int>(cell * 0.12f));
            rect->SetColor({0.07f, 0.16f, 0.2f, 0.75f});
            rect->SetBorder(2, {70 / 255.0f, 120 / 255.0f, 130 / 255.0f, 0.9f});
            rect->SetDepth(-1);
        }
}

void KohatoraPieceLook::PaintIcons(engine::World& world, const GameDatabase* database) {
    engine::Atlas& atlas = engine::Atlas::Create(Atlas);
    // This sprite marks the atlas as painted. The first call decides for good, so the database has
    // to be given then for the lifeform illustrations to appear.
    if (atlas.FindSpriteNamed("lifeformIcon")) return;
    engine::UIShapes::AddSprite(Atlas, "lifeformIcon", 64, 64, engine::UIShapes::Glow());
    engine::UIShapes::AddSprite(Atlas, "jellyfishIcon", 64, 64,
                                engine::UIShapes::Polygon({{0.15f, 0.6f},
                                                           {0.25f, 0.3f},
                                                           {0.5f, 0.15f},
                                                           {0.75f, 0.3f},
                                                           {0.85f, 0.6f},
                                                           {0.7f, 0.55f},
                                                           {0.6f, 0.9f},
                                                           {0.5f, 0.6f},
                                                           {0.4f, 0.9f},
                                                           {0.3f, 0.55f}}));
    engine::UIShapes::AddSprite(Atlas, "abilityIcon", 64, 64, engine::UIShapes::Star(5, 0.45f));
    if (!database) return;
    // Static because the callback hands out a pointer to this string, which a local would leave
    // dangling if it were used after the return.
    static const std::string atlasName = Atlas;
    LifeformIcons::Paint(
        world, *database, [](std::string_view) { return &atlasName; }, std::string());
}

}  // namespace Deeplume::Kohatora
