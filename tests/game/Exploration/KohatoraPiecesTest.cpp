/*
 * Plays through the finding of kohatora pieces and compares the saved record, the manager's queues
 * and its unlock list after each step. A found piece leaves the front of its lifeform's queue and
 * joins the end of the saved record. A lifeform whose queue runs empty no longer counts as one to
 * find, but a separate call unlocks it. The same state is also built from saved text, refreshed by
 * a cloud merge, and read by the pickup and chunk components. The tests call MakeScene before they
 * touch the manager, the saver or the world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ExplorationFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/Pools.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Collectibles/CollectibleKohatora.h"
#include "game/InGame/Exploration/KohatoraAvailability.h"
#include "game/Services/Data/LifeformConfig.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"

namespace exploration {
namespace {

using Deeplume::Services::GameSaving::SavedGame;
using Deeplume::Services::GameSaving::SavedKohatora;
using Names = std::vector<std::string>;

// An unlock stamps this usage type on the pieces it uses. The JSON in the saved-pieces test holds
// the same number as a literal, so both must change together.
constexpr int32_t kLifeformUsage = 112090605;

// Keeps the order of the record, so a comparison checks the order of collecting as well as the set
// of pieces.
Names TypesOf(const SavedGame& g) {
    Names types;
    for (const SavedKohatora& p : g.Kohatoras) types.push_back(p.Type);
    return types;
}

Names Queue(const ExplorationManager& m, const std::string& lifeform) {
    auto it = m.NotYetDiscoveredV2KohatoraTypesByLifeform.find(lifeform);
    return it == m.NotYetDiscoveredV2KohatoraTypesByLifeform.end()
               ? Names{"<none>"}
               : Names(it->second.begin(), it->second.end());
}

// Looks at the manager's own list, which is kept apart from DiscoveredLifeforms in the saved
// record; tests that care about both check each of them.
bool Unlocked(const ExplorationManager& m, const std::string& lifeform) {
    return std::any_of(m.UnlockedLifeforms.begin(), m.UnlockedLifeforms.end(),
                       [&](const auto* l) { return l->LifeformName() == lifeform; });
}

class KohatoraPiecesTest : public ExplorationTest {};

TEST_F(KohatoraPiecesTest, PiecesAreCollectedOneAtATimeInTheirSetsOrder) {
    MakeScene();
    EXPECT_EQ(manager->RemainingLegacyKohatoraTypesToFind, (Names{"Anahera", "Honumara", "Matakohatu"}));
    EXPECT_EQ(manager->TotalLegacyKohatoraTypes(), 3);

    // One call takes one piece from the front: Anahera's three pieces become one saved and two
    // queued.
    manager->DiscoverKohatora("Anahera");
    EXPECT_EQ(TypesOf(Saved()), (Names{"AnaheraHead_3x1"}));
    EXPECT_EQ(Queue(*manager, "Anahera"), (Names{"AnaheraLeftWing_2x2", "RightWing_1x2"}));
    // The manager lists pieces by UID, not by type. The UID is made at discovery, so the expected
    // value has to be read back from the record.
    ASSERT_EQ(manager->DiscoveredV2PiecesByLifeform["Anahera"], (Names{Saved().Kohatoras[0].UID}));
    Frames(1);
    EXPECT_TRUE(ToastShown());
    EXPECT_TRUE(toast->kohatoraVersion->activeSelf());
    EXPECT_FALSE(toast->wildlifeVersion->activeSelf());
    EXPECT_EQ(toast->kohatoraSprite->spriteName(), "KohatoraAnahera");
    EXPECT_EQ(toast->kohatoraSprite->atlasName(), "Kohatora");

    manager->DiscoverKohatora("Anahera");
    manager->DiscoverKohatora("Anahera");
    EXPECT_EQ(TypesOf(Saved()), (Names{"AnaheraHead_3x1", "AnaheraLeftWing_2x2", "RightWing_1x2"}));
    // The third piece empties the queue, and that alone takes Anahera off the list, even though it
    // is not unlocked.
    EXPECT_EQ(manager->RemainingLegacyKohatoraTypesToFind, (Names{"Honumara", "Matakohatu"}));
    EXPECT_EQ(manager->DiscoveredV2PiecesByLifeform["Anahera"].size(), 3u);
    // Three pieces were found and one frame has run, after the first of them. That frame took one
    // notification for display, so 3 - 1 = 2 still wait.
    EXPECT_EQ(manager->pendingNotifications.size(), 2u) << "one toast per piece";
    EXPECT_FALSE(Saved().IsLifeformDiscovered("Anahera")) << "found, not yet unlocked";

    // Two different failures: Anahera has a queue with nothing in it, Heru has no queue at all.
    // Each logs its own message, and the record stays at three pieces.
    engine::LogCapture log;
    manager->DiscoverKohatora("Anahera");
    manager->DiscoverKohatora("Heru");
    EXPECT_EQ(Saved().Kohatoras.size(), 3u);
    EXPECT_TRUE(
        log.Contains("ExplorationManager tried to dequeue a V2 Kohatora piece for lifeform Anahera but there "
                     "is none left."));
    EXPECT_TRUE(
        log.Contains("ExplorationManager could not find queue for V2 Kohatora pieces for lifeform Heru."));
}

TEST_F(KohatoraPiecesTest, UnlockingUsesTheFoundPiecesAndMakesTheMissingOnes) {
    MakeScene();
    manager->DiscoverKohatora("Honumara");
    // Both counts are taken after the discovery, so its own toast is not blamed on the unlock.
    int stars = Wallet::Stars();
    size_t toasts = manager->pendingNotifications.size();
    manager->KohatoraUnlock("Honumara", true);

    ASSERT_EQ(Saved().Kohatoras.size(), 3u);
    // Honumara's first piece was found above; the unlock uses it and makes the other two, which
    // gives three in set order.
    EXPECT_EQ(TypesOf(Saved()), (Names{"ReptileHead_1x2", "Sun_2x2", "FeetFin_3x1"}));
    // Found and made pieces alike must carry the mark of use, otherwise they could pass for spare
    // ones.
    for (const SavedKohatora& p : Saved().Kohatoras) {
        EXPECT_EQ(p.UsageType, kLifeformUsage) << p.ToString();
        EXPECT_EQ(p.UsedBy, "Honumara") << p.ToString();
        EXPECT_GT(p.UseDate, 0) << p.ToString();
    }
    EXPECT_TRUE(Saved().IsLifeformDiscovered("Honumara"));
    // No frame is stepped between the unlock and this read, so the write cannot be left to a later
    // update.
    EXPECT_NE(LocalTextOnDisk().find("\"DiscoveredLifeforms\":[\"Honumara\"]"), std::string::npos)
        << "written at once";
    EXPECT_TRUE(Unlocked(*manager, "Honumara"));
    EXPECT_TRUE(manager->CheckIfDiscovered(*manager->FindLifeform("Honumara")));
    EXPECT_TRUE(manager->NewDiscoveriesToNotifyInEncyclopedia.contains("Honumara"));
    EXPECT_EQ(manager->RemainingLegacyKohatoraTypesToFind, (Names{"Anahera", "Matakohatu"}));
    EXPECT_EQ(Wallet::Stars(), stars) << "the encyclopedia charges; the unlock grants nothing";
    EXPECT_EQ(manager->pendingNotifications.size(), toasts) << "and shows no toast";

    manager->KohatoraUnlock("Honumara", true);
    EXPECT_EQ(Saved().Kohatoras.size(), 3u) << "a second unlock adds nothing";
    // Heru has no set of pieces, so the call must leave the record alone instead of marking it as
    // discovered.
    manager->KohatoraUnlock("Heru", true);
    EXPECT_FALSE(Saved().IsLifeformDiscovered("Heru")) << "only lifeforms made of pieces are unlocked";
    EXPECT_EQ(std::count_if(manager->UnlockedLifeforms.begin(), manager->UnlockedLifeforms.end(),
                            [](const auto* l) { return l->LifeformName() == "Honumara"; }),
              1);
}

TEST_F(KohatoraPiecesTest, TheStateIsBuiltFromTheSavedPieces) {
    // Honumara's pieces are saved in the reverse of their set order, and OldFin_1x1 belongs to no
    // set, so the rebuild can rely neither on order nor on known types.
    MakeScene(
        R"({"Version":130,"DiscoveredLifeforms":["Matakohatu"],"Kohatoras":[)"
        R"({"UID":"a","Type":"AnaheraLeftWing_2x2"},{"UID":"x","Type":"OldFin_1x1"},)"
        R"({"UID":"f","Type":"FeetFin_3x1"},{"UID":"s","Type":"Sun_2x2"},{"UID":"r","Type":"ReptileHead_1x2"},)"
        R"({"UID":"m","Type":"MatakohatuJaw_2x1","UsageType":112090605,"UseDate":5,"UsedBy":"Matakohatu"}]})");
    // Anahera's middle piece is saved; the head and the right wing stay queued in set order.
    EXPECT_EQ(Queue(*manager, "Anahera"), (Names{"AnaheraHead_3x1", "RightWing_1x2"}));
    EXPECT_EQ(Queue(*manager, "Honumara"), Names{}) << "all found, not unlocked";
    // One saved piece would leave others to find, but the unlock takes the whole queue away.
    EXPECT_EQ(Queue(*manager, "Matakohatu"), Names{"<none>"}) << "unlocked: nothing to find";
    EXPECT_EQ(manager->RemainingLegacyKohatoraTypesToFind, (Names{"Anahera"}));
    EXPECT_EQ(manager->DiscoveredV2PiecesByLifeform[""], (Names{"x"})) << "a type of no set counts for none";
    // UIDs follow the order of the save, not that of the set.
    EXPECT_EQ(manager->DiscoveredV2PiecesByLifeform["Honumara"], (Names{"f", "s", "r"}));
    EXPECT_TRUE(Unlocked(*manager, "Matakohatu"));
    EXPECT_FALSE(Unlocked(*manager, "Honumara"));
}

TEST_F(KohatoraPiecesTest, AMergedRecordRefreshesThePieceState) {
    MakeScene();
    manager->DiscoverKohatora("Anahera");
    // Made at run time, so it is kept here to recognise the local head after the merge.
    const std::string localHead = Saved().Kohatoras.at(0).UID;
    SavedGame cloud;
    // The cloud has all three Anahera pieces as used, including a second head beside the local
    // one, and one unused piece of another lifeform.
    cloud.Kohatoras = {SavedKohatora("lone", "MatakohatuSkull_2x2"),
                       SavedKohatora("l", "AnaheraLeftWing_2x2", kLifeformUsage, 7, "Anahera"),
                       SavedKohatora("r", "RightWing_1x2", kLifeformUsage, 7, "Anahera"),
                       SavedKohatora("h", "AnaheraHead_3x1", kLifeformUsage, 7, "Anahera")};
    cloud.DiscoveredLifeforms = {"Anahera", "Heru"};
    int undiscovered = manager->TotalUndiscoveredLifeforms;
    saver->AppendToCurrentSavedGame(&cloud);

    // A lifeform found on the other device is known here too and pays nothing more.
    EXPECT_TRUE(manager->CheckIfDiscovered(*manager->FindLifeform("Heru")));
    // Two discovered lifeforms arrive but the count falls by one, so it does not simply follow the
    // length of DiscoveredLifeforms.
    EXPECT_EQ(manager->TotalUndiscoveredLifeforms, undiscovered - 1);
    Hatch();
    // Read after Hatch and just before the marker is placed, so that only the marker could change
    // the sum.
    int stars = Wallet::Stars();
    Marker("Heru", {0.5f, 0.0f}, 10);
    Seconds(1.0f);
    EXPECT_EQ(Wallet::Stars(), stars);

    // Every merged piece counts, the unused ones (kept after the used) as well as the unlock.
    EXPECT_TRUE(Unlocked(*manager, "Anahera"));
    EXPECT_TRUE(manager->CheckIfDiscovered(*manager->FindLifeform("Anahera")));
    EXPECT_EQ(Queue(*manager, "Anahera"), Names{});
    // The lone skull from the cloud has left this queue, so the jaw and the shield remain.
    EXPECT_EQ(Queue(*manager, "Matakohatu"), (Names{"MatakohatuJaw_2x1", "MatakohatuShield_1x3"}));
    EXPECT_EQ(manager->RemainingLegacyKohatoraTypesToFind, (Names{"Honumara", "Matakohatu"}));
    // The local head backs the unlock; the cloud's copy of that type is one too many and goes.
    EXPECT_EQ(Saved().GetSavedKohatora("h"), nullptr);
    // Counting each UID guards against a refresh that adds the merged pieces on top of the old
    // list instead of rebuilding it.
    auto ids = manager->DiscoveredV2PiecesByLifeform["Anahera"];
    for (const std::string& uid : {std::string("l"), std::string("r"), localHead})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), uid), 1) << uid;
}

// A pickup in a chunk: one of the lifeforms with pieces to find, collected on the first touch only.
TEST_F(KohatoraPiecesTest, APickupShowsARemainingPieceAndIsCollectedOnce) {
    MakeScene();
    // Completing two of the three sets makes the random choice predictable and puts six pieces in
    // the record.
    for (const char* name : {"Honumara", "Matakohatu"})
        for (int i = 0; i < 3; ++i) manager->DiscoverKohatora(name);
    engine::SceneObject* pickup = world->Instantiate("CollectibleKohatora", {5.0f, 5.0f, 0.0f});
    ASSERT_NE(pickup, nullptr);
    auto* collectible = pickup->GetComponent<CollectibleKohatora>();
    Frames(1);
    EXPECT_EQ(collectible->randomKohatora, "Anahera") << "the only lifeform left";
    ASSERT_TRUE(collectible->spawnedKohatora);
    EXPECT_EQ(collectible->spawnedKohatora->name, "KohatoraAnahera");

    auto* collider = player->GetComponent<engine::CircleCollider2D>();
    // Both touches come without a frame between them, so the pickup must note the first one at
    // once; waiting for the next update would collect two pieces.
    collectible->OnTriggerEnter2D(*collider);
    collectible->OnTriggerEnter2D(*collider);
    Frames(1);
    EXPECT_EQ(Saved().Kohatoras.size(), 7u) << "six before, one collected";
    EXPECT_FALSE(collectible->spawnedKohatora);
    EXPECT_EQ(engine::Pools::Get(*world).Pool("Effects").SpawnedCount(), 1u);

    // With every piece found, new pickups and chunks offer none.
    manager->DiscoverKohatora("Anahera");
    manager->DiscoverKohatora("Anahera");
    // Switching the object off and on makes the pickup start over; with nothing to offer, a touch
    // must leave the record at nine.
    pickup->SetActive(false);
    pickup->SetActive(true);
    EXPECT_FALSE(collectible->spawnedKohatora);
    collectible->OnTriggerEnter2D(*collider);
    EXPECT_EQ(Saved().Kohatoras.size(), 9u);

    engine::SceneObject* chunk = world->CreateObject("Chunk");
    engine::SceneObject* with = world->CreateObject("With", &chunk->transform);
    engine::SceneObject* without = world->CreateObject("Without", &chunk->transform);
    // The chunk stays inactive until both variants are assigned, so the component has them when it
    // wakes.
    chunk->SetActive(false);
    auto* availability = chunk->AddComponent<KohatoraAvailability>();
    availability->kohatoraVariant = with;
    availability->noKohatoraVariant = without;
    chunk->SetActive(true);
    Frames(1);
    EXPECT_FALSE(with->activeSelf());
    EXPECT_TRUE(without->activeSelf());
}

}  // namespace
}  // namespace exploration
