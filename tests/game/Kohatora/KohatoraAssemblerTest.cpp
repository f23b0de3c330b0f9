/*
 * Plays the assembler screen from the game's content and checks how pieces move between inventory
 * and board and what a finished board unlocks. Pieces are let go either through pointer events or
 * by Drop, which sets draggedPiece and calls OnDragFinished. The assembler then updates its slot
 * arrays and inventory, and a matching board reaches the fixture through the manager's unlock
 * event. Positions and scales settle over several frames, so tests step the world before they
 * measure them, while board contents can be read at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "game/Services/Kohatora/KohatoraAssembler.h"
#include "game/Services/Kohatora/KohatoraManager.h"
#include "tests/support/Sandbox.h"

using namespace engine;
using Deeplume::Kohatora::KohatoraAssembler;
using Deeplume::Kohatora::KohatoraManager;
using Deeplume::Kohatora::KohatoraUnlockType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The assembler screen of the game's content on a 720 x 1280 screen (one pixel per UI unit), with one
// piece of every type of the database in its inventory.
class KohatoraAssemblerTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        // Set before the UI root is created, because Pixel relies on this size.
        Screen::SetSize(720, 1280);
        world = std::make_unique<World>();
        SceneObject* ui = world->CreateObject("UI");
        ui->AddComponent<UIRoot>();
        SceneObject* screen =
            world->Instantiate("KohatoraAssembler", {}, Quaternion::identity(), &ui->transform);
        ASSERT_NE(screen, nullptr);
        assembler = screen->GetComponent<KohatoraAssembler>();
        manager = assembler->kohatoraManager.Get();
        ASSERT_NE(manager, nullptr);
        // The callback writes into the fixture, so the world with its manager must go first;
        // TearDown resets it while these members still exist.
        manager->OnKohatoraUnlocked.Add([this](KohatoraUnlockType type, std::string target) {
            unlocks.push_back(target);
            lastType = type;
        });
        Frames(1);
        ASSERT_EQ(assembler->inventoryPieces.size(), 9u);
    }
    void TearDown() override { world.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Searches the inventory alone, so a piece on the board gives null. Tests use this to tell
    // whether a dropped piece came back.
    SceneObject* Piece(const std::string& type) {
        for (auto& p : assembler->inventoryPieces)
            if (p && p->name == type) return p.Get();
        return nullptr;
    }
    // Lets go of an inventory piece with its first cell's corner `offset` from slot (i, j).
    void Drop(const std::string& type, int i, int j, Vector3 offset = {5, 5, 0}) {
        SceneObject* piece = Piece(type);
        ASSERT_NE(piece, nullptr) << type;
        const Vector3 slot = assembler->BoardSlotPosition(i, j);
        piece->transform.SetLocalPosition({slot.x + offset.x, slot.y + offset.y, 0});
        // Goes around the pointer: the assembler is told which piece is held and handles the
        // release as if a drag had ended. The default offset of 5 units makes it snap to the slot.
        assembler->draggedPiece = piece;
        assembler->OnDragFinished();
    }
    // UI positions count from the middle of the screen with y upwards, pixels from a corner with y
    // downwards. (0, 0) becomes (360, 640) and (-360, 640) becomes (0, 0).
    static Vector2 Pixel(Vector3 ui) { return {360.0f + ui.x, 640.0f - ui.y}; }

    std::unique_ptr<World> world;
    KohatoraAssembler* assembler = nullptr;
    KohatoraManager* manager = nullptr;
    std::vector<std::string> unlocks;
    KohatoraUnlockType lastType{};
};

}  // namespace

TEST_F(KohatoraAssemblerTest, PiecesAreSizedByTheirTypesSuffix) {
    // A size is an underscore followed by digits, x and digits, ending at the name's end or at
    // another underscore. Anything else gives 0 by 0: 2x2 has no underscore before it, and
    // Odd_2x2y has a letter after it.
    struct Case {
        const char* piece;
        int x, y;
    } cases[] = {{"AnaheraHead_3x1", 3, 1},
                 {"MatakohatuShield_1x3", 1, 3},
                 {"Sun_2x2_133497846000000000_42", 2, 2},  // an identifier made from the type
                 {"Plain", 0, 0},
                 {"Bad_x3", 0, 0},
                 {"Bad_3x", 0, 0},
                 {"2x2", 0, 0},
                 {"Odd_2x2y", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const Tovek::Int2 size = KohatoraManager::GetPieceSize(c.piece);
        EXPECT_EQ(size.x, c.x);
        EXPECT_EQ(size.y, c.y);
    }
    EXPECT_FALSE(assembler->HasRoom({0, 0}, 0, 0)) << "a piece without a size fits nowhere";
    // The board is three slots wide, so a piece of width 3 starting at column 1 would need column
    // 3. Starting at column 0 it fits, even in the last row.
    EXPECT_FALSE(assembler->HasRoom({3, 1}, 1, 0)) << "past the board's edge";
    EXPECT_TRUE(assembler->HasRoom({3, 1}, 0, 2));
}

// The player's drag through the UI: pressed on the piece in the inventory, moved, and let go over the
// board's first slot.
TEST_F(KohatoraAssemblerTest, DraggingAPieceOntoTheBoardPlacesIt) {
    SceneObject* wing = Piece("AnaheraLeftWing_2x2");
    ASSERT_NE(wing, nullptr);
    Frames(30);  // the inventory's pieces have settled
    const Vector3 from = wing->transform.LocalPosition() + Vector3{8, 8, 0};
    // The piece is gripped 8 units in but released 12 units in from the slot, so the close match
    // at the end shows that it was snapped into place.
    const Vector3 to = assembler->BoardSlotPosition(0, 0) + Vector3{12, 12, 0};
    UISystem& ui = world->System<UISystem>();
    ASSERT_TRUE(ui.PointerDown(1, Pixel(from)));
    // Moves in ten equal parts with a step after each, so the drag is followed over several
    // frames; the last part ends exactly on the target.
    for (int s = 1; s <= 10; ++s) {
        ui.PointerMove(1, Pixel(from + (to - from) * (s / 10.0f)));
        Frames(1);
    }
    ui.PointerUp(1, Pixel(to));
    Frames(30);
    // Name, object and id are kept under the index of the piece's first cell, while assemblerSlots
    // marks each of the four cells a 2x2 piece covers.
    EXPECT_EQ(assembler->placedPiecesByPieceName[0], "AnaheraLeftWing_2x2");
    EXPECT_EQ(assembler->placedPiecesByTransform[0].Get(), wing);
    EXPECT_NE(assembler->placedPiecesByPieceId[0], 0);
    for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        EXPECT_TRUE(assembler->assemblerSlots[i][j]);
    EXPECT_FALSE(assembler->assemblerSlots[2][0]);
    EXPECT_EQ(assembler->inventoryPieces.size(), 8u);
    const Vector3 p = wing->transform.LocalPosition();
    EXPECT_NEAR(p.x, assembler->BoardSlotPosition(0, 0).x, 0.01);
    EXPECT_NEAR(p.y, assembler->BoardSlotPosition(0, 0).y, 0.01);
    EXPECT_NEAR(wing->transform.LocalScale().x, 1.0f, 1e-3) << "full size on the board";
}

TEST_F(KohatoraAssemblerTest, ADropWithoutRoomGoesBackToTheInventory) {
    // Covers columns 0 and 1 of rows 0 and 1 and leaves 8 pieces in the inventory, the count that
    // every refused drop must restore.
    Drop("AnaheraLeftWing_2x2", 0, 0);
    ASSERT_EQ(assembler->placedPiecesByPieceName[0], "AnaheraLeftWing_2x2");
    struct Case {
        const char* name;
        const char* piece;
        int i, j;
        Vector3 offset;
    } cases[] = {
        {"no slot near", "Sun_2x2", 2, 2, {200, 200, 0}},
        {"past the edge", "AnaheraHead_3x1", 1, 2, {0, 0, 0}},
        {"over a covered cell", "MatakohatuShield_1x3", 1, 0, {0, 0, 0}},  // the free slots are too far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop(c.piece, c.i, c.j, c.offset);
        EXPECT_FALSE(assembler->draggedPiece);
        EXPECT_NE(Piece(c.piece), nullptr) << "back in the inventory";
        EXPECT_EQ(assembler->inventoryPieces.size(), 8u);
    }
    int placed = 0;
    // Counts pieces, not cells: the 2x2 piece has its name at one index only, so 1 means none of
    // the refused drops left a trace.
    for (const std::string& name : assembler->placedPiecesByPieceName) placed += !name.empty();
    EXPECT_EQ(placed, 1);
}

// With two pieces on the board, the other seven fill the first row's five slots and the second row's
// first two, in name order.
TEST_F(KohatoraAssemblerTest, TheInventoryFillsItsSlotsRowByRowInNameOrder) {
    Drop("AnaheraLeftWing_2x2", 0, 0);
    Drop("RightWing_1x2", 2, 0);
    Frames(30);
    ASSERT_EQ(assembler->inventoryPieces.size(), 7u);
    for (size_t k = 0; k < 7; ++k) {
        SceneObject& piece = *assembler->inventoryPieces[k];
        if (k > 0) {
            EXPECT_LT(assembler->inventoryPieces[k - 1]->name, piece.name);
        }
        // Five slots to a row: k = 4 is the end of the first row, (4, 0), and k = 5 starts the
        // second at (0, 1).
        const Vector3 slot = assembler->inventorySlotPositions.at(
            Tovek::Int2(static_cast<int>(k % 5), static_cast<int>(k / 5)));
        EXPECT_NEAR(piece.transform.LocalPosition().x, slot.x, 0.01) << piece.name;
        EXPECT_NEAR(piece.transform.LocalPosition().y, slot.y, 0.01) << piece.name;
        EXPECT_NEAR(piece.transform.LocalScale().x, assembler->inventoryPieceScale.x, 1e-3);
        EXPECT_TRUE(piece.activeSelf());
    }
}

TEST_F(KohatoraAssemblerTest, AMatchingBoardUnlocksItsTargetOnce) {
    Drop("AnaheraLeftWing_2x2", 0, 0);
    Drop("RightWing_1x2", 2, 0);
    EXPECT_TRUE(unlocks.empty()) << "two of three pieces";
    // Completes the 3 by 3 board with 4 + 2 + 3 cells. The match is checked within the drop
    // itself, so the unlock is there without a step.
    Drop("AnaheraHead_3x1", 0, 2);
    ASSERT_EQ(unlocks, std::vector<std::string>{"Anahera"});
    EXPECT_EQ(lastType, KohatoraUnlockType::Lifeform);
    EXPECT_EQ(manager->assembledKohatoras, std::vector<std::string>{"Anahera"});
    SceneObject* popUp = assembler->popUp.Get();
    ASSERT_TRUE(popUp && popUp->activeSelf());
    EXPECT_TRUE(assembler->titleNew->activeSelf());
    EXPECT_EQ(assembler->popUpIllustrationSprite->spriteName(), "Anahera");
    EXPECT_EQ(assembler->popUpCategorySprite->spriteName(), "lifeformIcon");
    for (const std::string& name : assembler->placedPiecesByPieceName) EXPECT_TRUE(name.empty()) << "cleaned";
    for (auto& column : assembler->assemblerSlots)
        for (bool covered : column) EXPECT_FALSE(covered);
    // Nine pieces less the three used; they do not return to the inventory when the board is
    // cleared.
    EXPECT_EQ(assembler->inventoryPieces.size(), 6u) << "the pieces used are put away";

    assembler->ShowKohatoraPopUp(KohatoraUnlockType::Ability, "Other", false);
    EXPECT_EQ(assembler->popUpIllustrationSprite->spriteName(), "Anahera") << "an open pop-up stays as it is";
    assembler->HideKohatoraPopUp();
    // The second call finds the pop-up already closed and must do no harm.
    assembler->HideKohatoraPopUp();
    EXPECT_FALSE(popUp->activeSelf());
    // Now that the pop-up is closed, a new one may open. The last argument, false, keeps the title
    // for new finds hidden.
    assembler->ShowKohatoraPopUp(KohatoraUnlockType::Jellyfish, "Anahera", false);
    EXPECT_EQ(assembler->popUpCategorySprite->spriteName(), "jellyfishIcon");
    EXPECT_FALSE(assembler->titleNew->activeSelf());
}

TEST_F(KohatoraAssemblerTest, ANonMatchingBoardUnlocksNothing) {
    Drop("AnaheraLeftWing_2x2", 0, 0);
    Drop("RightWing_1x2", 2, 0);
    Drop("FeetFin_3x1", 0, 2);  // the right shape, the wrong piece
    EXPECT_TRUE(unlocks.empty());
    EXPECT_FALSE(assembler->popUp->activeSelf());
    // Slot (0, 2) has index 0 + 3 * 2 = 6, since the board is numbered row by row.
    EXPECT_EQ(assembler->placedPiecesByPieceName[6], "FeetFin_3x1") << "the board keeps its pieces";
}

TEST_F(KohatoraAssemblerTest, ThePieceCountsReadTheAssembledTargets) {
    // Stored before the second manager is created, because that manager reads the preference as it
    // starts.
    PlayerPrefs::SetInt("Anahera", 1);
    SceneObject* o = world->CreateObject("Counter");
    auto* counter = o->AddComponent<KohatoraManager>();
    Frames(1);
    // The first number is 3 for both targets; the second goes from 0 to 3 when the target's
    // preference is set.
    EXPECT_EQ(counter->piecesCount.at("Anahera"), Tovek::Int3(3, 3, 0));
    EXPECT_EQ(counter->piecesCount.at("Honumara"), Tovek::Int3(3, 0, 0));
    EXPECT_EQ(PlayerPrefs::GetInt("Anahera"), 1) << "read, never written";
}
