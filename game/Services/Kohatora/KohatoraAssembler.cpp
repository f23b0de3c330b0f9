#include "game/Services/Kohatora/KohatoraAssembler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/Widget.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Kohatora/KohatoraManager.h"
#include "game/Services/Kohatora/KohatoraPieceLook.h"

namespace Deeplume::Kohatora {

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float kTweenSeconds = 0.3f;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <typename List>
void EraseObject(List& list, const SceneObject& o) {
    std::erase_if(list, [&](const engine::Ref<SceneObject>& r) { return r.Get() == &o || !r; });
}

template <typename List>
bool Holds(const List& list, const SceneObject& o) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<SceneObject>& r) { return r.Get() == &o; });
}

}  // namespace

KohatoraAssembler::KohatoraPieceWidgetData::KohatoraPieceWidgetData(SceneObject* go_, SceneObject* tsfm_,
                                                                    engine::Widget* sprite_)
    : go(go_), tsfm(tsfm_), sprite(sprite_) {}

void KohatoraAssembler::Reflect(engine::TypeBuilder<KohatoraAssembler>& t) {
    t.Field("kohatoraManager", &KohatoraAssembler::kohatoraManager)
        .Field("pieceTemplate", &KohatoraAssembler::pieceTemplate)
        .Field("kohatoraTemplate", &KohatoraAssembler::kohatoraTemplate)
        .Field("assembledPieceTemplate", &KohatoraAssembler::assembledPieceTemplate)
        .Field("assembler", &KohatoraAssembler::assembler)
        .Field("boardCellSize", &KohatoraAssembler::boardCellSize)
        .Field("snapDistance", &KohatoraAssembler::snapDistance)
        .Field("inventoryFrame", &KohatoraAssembler::inventoryFrame)
        .Field("pieceInventoryColumns", &KohatoraAssembler::pieceInventoryColumns)
        .Field("pieceInventoryRows", &KohatoraAssembler::pieceInventoryRows)
        .Field("pieceInventorySpacing", &KohatoraAssembler::pieceInventorySpacing)
        .Field("pieceInventoryRow", &KohatoraAssembler::pieceInventoryRow)
        .Field("inventoryPieceScale", &KohatoraAssembler::inventoryPieceScale)
        .Field("showcaseRoot", &KohatoraAssembler::showcaseRoot)
        .Field("showcaseSpacing", &KohatoraAssembler::showcaseSpacing)
        .Field("showcaseCellSize", &KohatoraAssembler::showcaseCellSize)
        .Field("popUp", &KohatoraAssembler::popUp)
        .Field("titleNew", &KohatoraAssembler::titleNew)
        .Field("popUpCategorySprite", &KohatoraAssembler::popUpCategorySprite)
        .Field("popUpIllustrationSprite", &KohatoraAssembler::popUpIllustrationSprite)
        .Field("showEveryPiece", &KohatoraAssembler::showEveryPiece);
    t.Message("Open", &KohatoraAssembler::Open)
        .Message("Close", &KohatoraAssembler::Close)
        .Message("HideKohatoraPopUp", &KohatoraAssembler::HideKohatoraPopUp);
}

void KohatoraAssembler::Open() {
    gameObject().SetActive(true);
}

void KohatoraAssembler::Close() {
    gameObject().SetActive(false);
}

// --- set-up ---

void KohatoraAssembler::Awake() {
    KohatoraPieceLook::PaintIcons(world(), kohatoraManager ? kohatoraManager->Database() : nullptr);
    if (SceneObject* board = assembler.Get()) KohatoraPieceLook::DrawBoard(*board, BoardSize, boardCellSize);
    LayOutInventorySlots();
}

void KohatoraAssembler::LayOutInventorySlots() {
    engine::Widget* frame = inventoryFrame.Get();
    if (!frame || pieceInventoryColumns <= 0 || pieceInventoryRows <= 0) return;
    const engine::UIRoot* root = gameObject().GetComponentInParent<engine::UIRoot>();
    // The screen's width in UI units, the units of every position here.
    const float W = static_cast<float>(root ? root->GetUIWidth() : 720);
    Vector3 p = frame->transform().LocalPosition();
    p.x = W / 2 - W / 1.1f;
    frame->transform().SetLocalPosition(p);
    frame->SetWidth(static_cast<int>(std::nearbyint(W / 1.2f)));
    const int m = frame->width() / 20;
    const int innerW = frame->width() - 2 * m, innerH = frame->height() - 2 * m;
    inventorySlotPositions.clear();
    for (int r = 0; r < pieceInventoryRows; ++r)
        for (int c = 0; c < pieceInventoryColumns; ++c)
            inventorySlotPositions[Tovek::Int2(c, r)] = {
                p.x + m + static_cast<float>(innerW / pieceInventoryColumns * c),
                p.y + m + static_cast<float>(innerH / pieceInventoryRows * r), 0.0f};
}

void KohatoraAssembler::OnEnable() {
    SetUpInventory();
    BuildShowcase();
    if (KohatoraManager* manager = kohatoraManager.Get())
        manager->OnKohatoraUnlocked.Add(this, &KohatoraAssembler::OnKohatoraUnlock);
}

void KohatoraAssembler::OnDisable() {
    if (KohatoraManager* manager = kohatoraManager.Get())
        manager->OnKohatoraUnlocked.Remove(this, &KohatoraAssembler::OnKohatoraUnlock);
}

std::vector<std::string> KohatoraAssembler::WantedPieceTypes() const {
    std::vector<std::string> types;
    const KohatoraManager* manager = kohatoraManager.Get();
    const GameDatabase* db = manager ? manager->Database() : nullptr;
    if (showEveryPiece) {
        if (db)
            for (const Tovek::KohatoraPieceData& piece : db->kohatoraPieces) types.push_back(piece.name);
    } else if (Services::GameSaving::GameSaver::HasInstance()) {
        // The player's pieces not yet used for an unlock.
        for (const auto& piece : Services::GameSaving::GameSaver::Instance()->CurrentSavedGame().Kohatoras)
            if (piece.UsageType == 0 && KohatoraManager::GetPieceSize(piece.Type).x > 0)
                types.push_back(piece.Type);
    }
    // Pieces on the board are out of the inventory.
    for (const std::string& placed : placedPiecesByPieceName) {
        if (placed.empty()) continue;
        if (auto it = std::find(types.begin(), types.end(), placed); it != types.end()) types.erase(it);
    }
    return types;
}

SceneObject* KohatoraAssembler::MakePiece(const std::string& type) {
    for (auto it = piecePool.begin(); it != piecePool.end(); ++it) {
        SceneObject* pooled = it->Get();
        if (!pooled || pooled->name != type) continue;
        piecePool.erase(it);
        return pooled;
    }
    SceneObject* piece =
        world().Instantiate(pieceTemplate.name, {}, engine::Quaternion::identity(), &transform(), false);
    if (!piece) return nullptr;
    piece->name = type;
    pieceIds_[piece->InstanceId()] = nextPieceId_++;
    KohatoraPieceLook::Shape(*piece, type, KohatoraManager::GetPieceSize(type), boardCellSize);
    if (auto* item = piece->GetComponent<engine::UIDragDropItem>()) {
        item->returnToStart = false;
        engine::Ref<KohatoraAssembler> self(this);
        item->onDragEnd.Add([self](engine::UIDragDropItem& dropped, SceneObject*) {
            if (KohatoraAssembler* a = self.Get()) a->OnPieceDragEnd(dropped);
        });
    }
    return piece;
}

void KohatoraAssembler::SetUpInventory() {
    if (SceneObject* dragged = draggedPiece.Get()) activePieces.push_back(dragged);
    draggedPiece.Reset();
    // Pieces already shown keep their place when their type is still wanted; the rest go to the pool.
    std::vector<std::string> wanted = WantedPieceTypes();
    std::vector<engine::Ref<SceneObject>> kept;
    for (engine::Ref<SceneObject>& ref : inventoryPieces) {
        SceneObject* piece = ref.Get();
        if (!piece) continue;
        auto it = std::find(wanted.begin(), wanted.end(), piece->name);
        if (it != wanted.end()) {
            wanted.erase(it);
            kept.push_back(ref);
        } else {
            piece->SetActive(false);
            piecePool.push_back(ref);
        }
    }
    for (const std::string& type : wanted)
        if (SceneObject* piece = MakePiece(type)) kept.push_back(piece);
    inventoryPieces = std::move(kept);
    activePieces.clear();
    SortInventory();
}

void KohatoraAssembler::SortInventory() {
    std::erase_if(inventoryPieces, [](const engine::Ref<SceneObject>& r) { return !r; });
    std::stable_sort(inventoryPieces.begin(), inventoryPieces.end(),
                     [](const engine::Ref<SceneObject>& a, const engine::Ref<SceneObject>& b) {
                         return a->name < b->name;
                     });
    const int columns = std::max(1, pieceInventoryColumns);
    const int first = pieceInventoryRow * columns;
    const int count = static_cast<int>(inventoryPieces.size());
    const bool allVisible = first >= count;
    const int last = first + pieceInventoryRows * columns - 1;
    for (int index = 0; index < count; ++index) {
        SceneObject& piece = *inventoryPieces[index];
        const bool visible = allVisible || (index >= first && index <= last);
        if (!visible) {
            if (piece.activeSelf()) piece.SetActive(false);
            EraseObject(activePieces, piece);
            continue;
        }
        // With every piece visible (a page past the end) the window starts at the first piece.
        const int k = allVisible ? index : index - first;
        auto slot = inventorySlotPositions.find(Tovek::Int2(k % columns, k / columns));
        const Vector3 target = slot != inventorySlotPositions.end() ? slot->second : Vector3{};
        engine::Transform& t = piece.transform;
        if (piece.activeSelf()) {
            engine::Tween::LocalMove(t, target, kTweenSeconds).SetUpdate(true);
            if (t.LocalScale().x > inventoryPieceScale.x)
                engine::Tween::Scale(t, inventoryPieceScale, kTweenSeconds).SetUpdate(true);
        } else {
            t.SetLocalPosition(target);
            t.SetLocalScale(inventoryPieceScale);
            piece.SetActive(true);
            engine::Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, kTweenSeconds, 10, 1.0f).SetUpdate(true);
        }
        if (!Holds(activePieces, piece)) activePieces.push_back(&piece);
    }
}

// --- the board ---

Vector3 KohatoraAssembler::BoardSlotPosition(int i, int j) const {
    const SceneObject* board = assembler.Get();
    const Vector3 origin = board ? board->transform.LocalPosition() : Vector3{};
    return {origin.x + i * boardCellSize, origin.y + j * boardCellSize, origin.z};
}

bool KohatoraAssembler::HasRoom(Tovek::Int2 size, int i, int j) const {
    if (size.x < 1 || size.y < 1 || i < 0 || j < 0 || i + size.x > BoardSize || j + size.y > BoardSize)
        return false;
    for (int x = i; x < i + size.x; ++x)
        for (int y = j; y < j + size.y; ++y)
            if (assemblerSlots[x][y]) return false;
    return true;
}

void KohatoraAssembler::MarkCells(std::string_view piece, int i, int j, bool covered) {
    const Tovek::Int2 size = KohatoraManager::GetPieceSize(piece);
    for (int x = i; x < std::min(BoardSize, i + size.x); ++x)
        for (int y = j; y < std::min(BoardSize, j + size.y); ++y) assemblerSlots[x][y] = covered;
}

bool KohatoraAssembler::RemoveFromBoard(SceneObject& piece) {
    for (int cell = 0; cell < CellCount; ++cell) {
        if (placedPiecesByTransform[cell].Get() != &piece) continue;
        MarkCells(placedPiecesByPieceName[cell], cell % BoardSize, cell / BoardSize, false);
        placedPiecesByTransform[cell].Reset();
        placedPiecesByPieceId[cell] = 0;
        placedPiecesByPieceName[cell].clear();
        return true;
    }
    return false;
}

void KohatoraAssembler::OnPieceDragEnd(engine::UIDragDropItem& item) {
    draggedPiece = &item.gameObject();
    OnDragFinished();
}

void KohatoraAssembler::OnDragFinished() {
    SceneObject* piece = draggedPiece.Get();
    if (!piece) return;
    // A piece lifted off the board frees its cells before it lands anywhere.
    RemoveFromBoard(*piece);
    const Vector3 at = piece->transform.LocalPosition();
    int bestI = -1, bestJ = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < BoardSize; ++i)
        for (int j = 0; j < BoardSize; ++j) {
            if (assemblerSlots[i][j]) continue;
            const float d = Distance(at, BoardSlotPosition(i, j));
            if (d < snapDistance && d < best) {
                best = d;
                bestI = i;
                bestJ = j;
            }
        }
    const Tovek::Int2 size = KohatoraManager::GetPieceSize(piece->name);
    if (bestI < 0 || !HasRoom(size, bestI, bestJ)) {
        ReturnToInventory(*piece);
        return;
    }
    const int cell = bestI + BoardSize * bestJ;
    engine::Transform& t = piece->transform;
    engine::Tween::LocalMove(t, BoardSlotPosition(bestI, bestJ), kTweenSeconds).SetUpdate(true);
    engine::Tween::Scale(t, Vector3{1.0f, 1.0f, 1.0f}, kTweenSeconds).SetUpdate(true);
    placedPiecesByTransform[cell] = piece;
    auto id = pieceIds_.find(piece->InstanceId());
    placedPiecesByPieceId[cell] = id != pieceIds_.end() ? id->second : 0;
    placedPiecesByPieceName[cell] = piece->name;
    MarkCells(piece->name, bestI, bestJ, true);
    EraseObject(inventoryPieces, *piece);
    draggedPiece.Reset();
    SortInventory();
    CheckRecipes();
}

void KohatoraAssembler::ReturnToInventory(SceneObject& piece) {
    draggedPiece.Reset();
    if (!Holds(inventoryPieces, piece)) inventoryPieces.push_back(&piece);
    SortInventory();
}

const KohatoraRecipe* KohatoraAssembler::FindRecipe(std::string_view target) const {
    const KohatoraManager* manager = kohatoraManager.Get();
    const GameDatabase* db = manager ? manager->Database() : nullptr;
    if (!db) return nullptr;
    for (const KohatoraRecipe& r : db->kohatoraRecipes)
        if (SameIgnoringCase(r.target, target)) return &r;
    return nullptr;
}

void KohatoraAssembler::CheckRecipes() {
    KohatoraManager* manager = kohatoraManager.Get();
    const GameDatabase* db = manager ? manager->Database() : nullptr;
    if (!db) return;
    for (const KohatoraRecipe& recipe : db->kohatoraRecipes) {
        bool match = recipe.recipe.size() == CellCount;
        for (int cell = 0; match && cell < CellCount; ++cell)
            match = SameIgnoringCase(recipe.recipe[cell].piece, placedPiecesByPieceName[cell]);
        if (!match) continue;
        const auto& done = manager->assembledKohatoras;
        if (std::find(done.begin(), done.end(), recipe.target) != done.end()) return;
        // Copied: the unlock's listeners rebuild the screen. They see the board still full, so the
        // pieces it used stay out of the inventory once the board is cleaned.
        const KohatoraUnlockType type = recipe.type;
        const std::string target = recipe.target;
        manager->UnlockKohatora(type, target);
        CleanBoard();
        return;
    }
}

void KohatoraAssembler::CleanBoard() {
    for (int cell = 0; cell < CellCount; ++cell) {
        if (SceneObject* piece = placedPiecesByTransform[cell].Get()) {
            piecePool.push_back(piece);
            piece->SetActive(false);
        }
        placedPiecesByTransform[cell].Reset();
        placedPiecesByPieceId[cell] = 0;
        placedPiecesByPieceName[cell].clear();
    }
    assemblerSlots = {};
}

// --- unlock and pop-up ---

void KohatoraAssembler::OnKohatoraUnlock(KohatoraUnlockType type, std::string target) {
    SetUpInventory();
    BuildShowcase();
    ShowKohatoraPopUp(type, target, true);
}

void KohatoraAssembler::ShowKohatoraPopUp(KohatoraUnlockType type, const std::string& target, bool isNew) {
    SceneObject* panel = popUp.Get();
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    if (engine::UISprite* illustration = popUpIllustrationSprite.Get()) illustration->SetSpriteName(target);
    if (engine::UISprite* category = popUpCategorySprite.Get()) {
        switch (type) {
            case KohatoraUnlockType::Lifeform:
                category->SetSpriteName("lifeformIcon");
                break;
            case KohatoraUnlockType::Jellyfish:
                category->SetSpriteName("jellyfishIcon");
                break;
            case KohatoraUnlockType::Ability:
                category->SetSpriteName("abilityIcon");
                break;
        }
    }
    if (SceneObject* title = titleNew.Get()) title->SetActive(isNew);
}

void KohatoraAssembler::HideKohatoraPopUp() {
    if (SceneObject* panel = popUp.Get(); panel && panel->activeSelf()) panel->SetActive(false);
}

// --- showcase ---

void KohatoraAssembler::BuildShowcase() {
    engine::Transform* parent = showcaseRoot ? &showcaseRoot->transform : &transform();
    for (int k = 0; k < static_cast<int>(showcaseKohatoraWidgets.size()); ++k) {
        KohatoraWidgetData& entry = showcaseKohatoraWidgets[k];
        if (entry.go) continue;
        SceneObject* go =
            world().Instantiate(kohatoraTemplate.name, {}, engine::Quaternion::identity(), parent);
        if (!go) return;
        go->transform.SetLocalPosition({(k - 1) * showcaseSpacing, 0.0f, 0.0f});
        entry.go = go;
        entry.tsfm = go;
        for (int i = 0; i < CellCount; ++i) {
            SceneObject* piece = world().Instantiate(assembledPieceTemplate.name, {},
                                                     engine::Quaternion::identity(), &go->transform, false);
            if (!piece) return;
            entry.pieces[i] = KohatoraPieceWidgetData(piece, piece, piece->GetComponent<engine::Widget>());
        }
    }
    const KohatoraManager* manager = kohatoraManager.Get();
    const GameDatabase* db = manager ? manager->Database() : nullptr;
    for (int k = 0; k < static_cast<int>(showcaseKohatoraWidgets.size()); ++k) {
        if (db && k < static_cast<int>(db->kohatoraRecipes.size()))
            ShowcaseKohatora(k, db->kohatoraRecipes[k].target);
        else if (SceneObject* go = showcaseKohatoraWidgets[k].go.Get())
            go->SetActive(false);
    }
}

void KohatoraAssembler::ShowcaseKohatora(int index, const std::string& target) {
    if (index < 0 || index >= static_cast<int>(showcaseKohatoraWidgets.size())) return;
    const KohatoraRecipe* recipe = FindRecipe(target);
    KohatoraWidgetData& entry = showcaseKohatoraWidgets[index];
    if (!recipe || !entry.go) return;
    const KohatoraManager* manager = kohatoraManager.Get();
    const auto& done = manager->assembledKohatoras;
    const bool assembled = std::find(done.begin(), done.end(), recipe->target) != done.end();
    for (int i = 0; i < CellCount && i < static_cast<int>(recipe->recipe.size()); ++i) {
        SceneObject* piece = entry.pieces[i].go.Get();
        if (!piece) continue;
        const std::string& type = recipe->recipe[i].piece;
        piece->SetActive(!type.empty());
        if (type.empty()) continue;
        // The recipe's 3 x 3 shape, centred on the entry, each piece at its footprint.
        piece->transform.SetLocalPosition(
            {(i % BoardSize - 1.5f) * showcaseCellSize, (i / BoardSize - 1.5f) * showcaseCellSize, 0.0f});
        KohatoraPieceLook::Shape(*piece, type, KohatoraManager::GetPieceSize(type), showcaseCellSize);
        KohatoraPieceLook::Dim(*piece, !assembled);
    }
}

}  // namespace Deeplume::Kohatora
