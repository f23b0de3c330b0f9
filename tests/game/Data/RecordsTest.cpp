/*
 * Tests the single records without loading a database: the defaults of a new record, how strictly
 * LifeformConfig reads JSON, and the piece size that PieceFootprint takes from a type name. That
 * size is then used to check that the piece lists in SaveKey have the area of the board.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/Constants/SaveKey.h"
#include "game/Services/Data/GameDatabaseValidator.h"
#include "game/Services/Data/KohatoraRecipe.h"
#include "game/Services/Data/LifeformConfig.h"

using Deeplume::NPC::LifeformConfig;

TEST(DataRecords, NewRecordsHoldTheirDefaults) {
    LifeformConfig config;
    EXPECT_EQ(config.MinimumScale(), 1.0f);
    EXPECT_EQ(config.MaximumScale(), 1.0f);
    config.SetUniqueId(12);
    EXPECT_EQ(config.Id(), 12);

    // The nine cells exist from the start. A free cell is known by its empty piece name, not by
    // its slot, since 0 is also a valid slot.
    KohatoraRecipe recipe;
    ASSERT_EQ(recipe.recipe.size(), 9u);
    for (const auto& cell : recipe.recipe) {
        EXPECT_TRUE(cell.piece.empty());
        EXPECT_EQ(cell.slot, 0);
    }
}

TEST(DataRecords, LifeformConfigReadsItsContentForm) {
    std::string error;
    auto config = LifeformConfig::FromJson(
        {{"lifeformName", "Heru"},
         {"uniqueId", 7},
         {"discoveryReward", 3},
         {"habitats", {{{"biome", 109012021}, {"probability", 0.5}, {"maximumSpecimens", 2}}}},
         {"maximumScale", 1.5}},
        &error);
    ASSERT_TRUE(config) << error;
    // Read through the interface, so the test covers what code sees that knows the lifeform only
    // as something to discover.
    const Deeplume::Core::IDiscoverable& discoverable = *config;
    EXPECT_EQ(discoverable.Name(), "Heru");
    EXPECT_EQ(discoverable.Id(), 7);
    EXPECT_EQ(discoverable.DiscoveryReward(), 3);
    EXPECT_EQ(config->MinimumScale(), 1.0f);  // not given: stays at its default
    EXPECT_EQ(config->MaximumScale(), 1.5f);
    ASSERT_EQ(config->Habitats().size(), 1u);
    EXPECT_EQ(config->Habitats()[0].Biome(), Deeplume::WorldGeneration::Biome::Iatuku);
    EXPECT_EQ(config->Habitats()[0].MaximumSpecimens(), 2);

    // The key differs from uniqueId only in its last letter. Unknown keys are refused and not
    // skipped, so a misspelt field cannot quietly leave a default in place.
    EXPECT_FALSE(LifeformConfig::FromJson({{"lifeformName", "Heru"}, {"uniqueID", 7}}, &error));
    EXPECT_NE(error.find("uniqueID"), std::string::npos);
    // A number written as a string is not converted. The search below is case-sensitive, so the
    // text left in error by the previous call could not satisfy it.
    EXPECT_FALSE(LifeformConfig::FromJson({{"uniqueId", "7"}}, &error));
    EXPECT_NE(error.find("uniqueId"), std::string::npos);
}

// The three lifeforms unlocked from pieces each own three piece types, no type is shared, and each
// set tiles the 3 by 3 board exactly (the size suffix of the type names gives the footprint).
TEST(DataRecords, KohatoraPieceListsTileTheBoard) {
    std::set<std::string> all;
    for (const auto* list :
         {&SaveKey::KohatorasForAnahera, &SaveKey::KohatorasForHonumara, &SaveKey::KohatorasForMatakohatu}) {
        int cells = 0;
        for (const char* type : *list) {
            // The set spans all three lists, so a type repeated within a list or shared between
            // two makes the insert report false.
            EXPECT_TRUE(all.insert(type).second) << type;
            auto fp = GameDatabaseValidator::PieceFootprint(type);
            ASSERT_TRUE(fp) << type;
            // Adds up areas only: a 2x2, a 1x2 and a 3x1 piece give 4 + 2 + 3 = 9. The positions
            // of the pieces are not looked at here.
            cells += fp->columns * fp->rows;
        }
        EXPECT_EQ(cells, 9) << (*list)[0];
    }
}

TEST(DataRecords, PieceFootprintFromTheTypeName) {
    struct Case {
        const char* type;
        int columns, rows;  // 0 when refused
    };
    // Columns come before rows in the suffix. Refused are a missing suffix, a missing row count, a
    // zero, another separator, a two-digit size and an empty name.
    const Case cases[] = {{"AnaheraHead_3x1", 3, 1},
                          {"MatakohatuShield_1x3", 1, 3},
                          {"Sun_2x2", 2, 2},
                          {"Sun", 0, 0},
                          {"Sun_2x", 0, 0},
                          {"Sun_0x2", 0, 0},
                          {"Sun_2y2", 0, 0},
                          {"Sun_12x2", 0, 0},
                          {"", 0, 0}};
    for (const auto& c : cases) {
        auto fp = GameDatabaseValidator::PieceFootprint(c.type);
        if (c.columns == 0) {
            EXPECT_FALSE(fp) << c.type;
        } else {
            ASSERT_TRUE(fp) << c.type;
            EXPECT_EQ(fp->columns, c.columns) << c.type;
            EXPECT_EQ(fp->rows, c.rows) << c.type;
        }
    }
}
