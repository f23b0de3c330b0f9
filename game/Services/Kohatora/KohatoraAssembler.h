#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/Services/Data/KohatoraUnlockType.h"
#include "tovek/Structs/Int2.h"

namespace engine {
class UISprite;
class Widget;
class UIDragDropItem;
}  // namespace engine
struct KohatoraRecipe;

namespace Deeplume::Kohatora {

class KohatoraManager;

// The older Kohatora screen: the player drags pieces from a paged inventory onto the 3 x 3 board; a
// board that matches a recipe of the game database unlocks its target, announced in a pop-up, and three
// showcase entries show the recipes' shapes. Everything is measured in UI units in the screen's own
// space: the inventory frame, the board (slot (i, j) at the board's position + (i, j) cells, its
// bottom-left corner) and the pieces (placed by the bottom-left corner of their first cell).
//
// The game itself never opens it: a debug control sends "Open" (or activates the screen's object), and
// the scene "KohatoraAssemblerTest" shows it alone.
class KohatoraAssembler : public engine::Component {
public:
    static constexpr int BoardSize = 3;
    static constexpr int CellCount = BoardSize * BoardSize;

    struct KohatoraPieceWidgetData {
        engine::Ref<engine::SceneObject> go;
        engine::Ref<engine::SceneObject> tsfm;
        engine::Ref<engine::Widget> sprite;
        KohatoraPieceWidgetData() = default;
        KohatoraPieceWidgetData(engine::SceneObject* go_, engine::SceneObject* tsfm_,
                                engine::Widget* sprite_);
    };
    struct KohatoraWidgetData {
        engine::Ref<engine::SceneObject> go;
        engine::Ref<engine::SceneObject> tsfm;
        std::array<KohatoraPieceWidgetData, CellCount> pieces;
    };

    engine::Ref<KohatoraManager> kohatoraManager;
    engine::TemplateRef pieceTemplate{"KohatoraPiece"};
    engine::TemplateRef kohatoraTemplate{"KohatoraShowcaseEntry"};
    engine::TemplateRef assembledPieceTemplate{"KohatoraShowcasePiece"};
    engine::Ref<engine::SceneObject> assembler;
    // A board cell's side; the board's pieces are drawn at this size (scale 1).
    float boardCellSize = 100.0f;
    // A drop counts for the nearest free slot closer than this.
    float snapDistance = 60.0f;
    std::array<std::array<bool, BoardSize>, BoardSize> assemblerSlots{};  // [i][j]: covered by a piece
    engine::Ref<engine::SceneObject> draggedPiece;
    std::array<engine::Ref<engine::SceneObject>, CellCount> placedPiecesByTransform;
    std::array<int, CellCount> placedPiecesByPieceId{};
    std::array<std::string, CellCount> placedPiecesByPieceName;
    std::vector<engine::Ref<engine::SceneObject>> activePieces;
    std::vector<engine::Ref<engine::SceneObject>> piecePool;
    engine::Ref<engine::Widget> inventoryFrame;
    int pieceInventoryColumns = 5;
    int pieceInventoryRows = 3;
    float pieceInventorySpacing = 15.0f;
    int pieceInventoryRow = 0;
    std::unordered_map<Tovek::Int2, engine::Vector3> inventorySlotPositions;
    engine::Vector3 inventoryPieceScale{0.2f, 0.2f, 0.2f};
    std::vector<engine::Ref<engine::SceneObject>> inventoryPieces;
    std::array<KohatoraWidgetData, 3> showcaseKohatoraWidgets;
    engine::Ref<engine::SceneObject> showcaseRoot;
    float showcaseSpacing = 200.0f;
    float showcaseCellSize = 40.0f;
    engine::Ref<engine::SceneObject> popUp;
    engine::Ref<engine::SceneObject> titleNew;
    engine::Ref<engine::UISprite> popUpCategorySprite;
    engine::Ref<engine::UISprite> popUpIllustrationSprite;
    // Test aid: the inventory holds one piece of every type of the database instead of the player's
    // unused pieces.
    bool showEveryPiece = false;

    void OnDragFinished();
    void ShowKohatoraPopUp(KohatoraUnlockType type, const std::string& target, bool isNew);
    void HideKohatoraPopUp();
    void ShowcaseKohatora(int index, const std::string& target);
    // Shows and hides the screen (its object).
    void Open();
    void Close();

    void SetUpInventory();
    void SortInventory();
    // Whether a piece of `size` fits on the board from slot (i, j) over free cells.
    bool HasRoom(Tovek::Int2 size, int i, int j) const;
    engine::Vector3 BoardSlotPosition(int i, int j) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<KohatoraAssembler>& t);

private:
    void LayOutInventorySlots();
    void BuildShowcase();
    void CheckRecipes();
    void CleanBoard();
    void MarkCells(std::string_view piece, int i, int j, bool covered);
    // Takes a piece off the board; false when it was not on it.
    bool RemoveFromBoard(engine::SceneObject& piece);
    void ReturnToInventory(engine::SceneObject& piece);
    std::vector<std::string> WantedPieceTypes() const;
    engine::SceneObject* MakePiece(const std::string& type);
    void OnPieceDragEnd(engine::UIDragDropItem& item);
    void OnKohatoraUnlock(KohatoraUnlockType type, std::string target);
    const KohatoraRecipe* FindRecipe(std::string_view target) const;

    int nextPieceId_ = 1;
    std::unordered_map<uint64_t, int> pieceIds_;  // by instance id
};

}  // namespace Deeplume::Kohatora
