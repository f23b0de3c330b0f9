/*
 * Runs the encyclopedia window inside a small game scene and checks what a player would see: grid
 * cells, page and category controls, texts, and the button that buys a creature. Open builds the
 * scene, instantiates the window and shows it. Tests then change discoveries or stars through the
 * manager and the wallet, tap or turn pages by calling the handlers directly, and read the result
 * back as strings from Grid. Changes made behind an open window are followed by Reopen or a
 * category change before the grid is read. The last test needs no window and checks the portrait
 * painter pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ExplorationFixture.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILocalization.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/LifeformConfig.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"
#include "game/UI/Encyclopedia/Encyclopedia.h"
#include "game/UI/Encyclopedia/EncyclopediaEntry.h"
#include "game/UI/Encyclopedia/EncyclopediaTab.h"
#include "game/UI/Encyclopedia/GraphicCharter.h"
#include "game/UI/Encyclopedia/KohatoraUnlockButton.h"
#include "game/UI/Encyclopedia/LifeformIcons.h"
#include "game/UI/Encyclopedia/LifeformPortrait.h"

namespace exploration {
namespace {

using Deeplume::Services::GameSaving::SavedKohatora;

// ChangeCategory takes plain numbers. The tests below show that 10 selects the Animalia page and
// 30 the Kohatora page, while 20 is ignored.
constexpr int kAnimalia = 10;
constexpr int kKohatora = 30;

// What a grid cell shows: "" when it is empty, else the name with "+" for the coloured picture or "-"
// for the silhouette alone.
std::string Cell(const EncyclopediaEntry& e) {
    // The two sprites are read independently. When both are enabled the picture wins and the cell
    // reads as "+".
    bool picture = e.iconSprite->enabled(), silhouette = e.iconSpriteShadow->enabled();
    std::string name = e.DisplayedLifeform ? e.DisplayedLifeform->LifeformName() : e.displayedKohatora;
    // A cell with both sprites off must also have forgotten its name. If Heru were still set on
    // it, this gives "<hidden Heru>", which fails a comparison with "" and so exposes leftovers
    // from an earlier page.
    if (!picture && !silhouette) return name.empty() ? "" : "<hidden " + name + ">";
    return name + (picture ? "+" : "-");
}

class EncyclopediaTest : public ExplorationTest {
public:
    // The game scene with the window opened once; every first letter but "P" has an atlas.
    void Open(const std::string& storedRecord = "") {
        MakeScene(storedRecord);
        // MakeScene has already given A, H, K and M their atlas, so only the other letters are
        // listed. They are set before the window is created, so its first page can already draw
        // with them.
        for (std::string* letter : {&manager->animalAtlases.LetterB, &manager->animalAtlases.LetterD,
                                    &manager->animalAtlases.LetterF, &manager->animalAtlases.LetterG,
                                    &manager->animalAtlases.LetterI, &manager->animalAtlases.LetterN,
                                    &manager->animalAtlases.LetterO, &manager->animalAtlases.LetterR,
                                    &manager->animalAtlases.LetterS, &manager->animalAtlases.LetterT,
                                    &manager->animalAtlases.LetterU, &manager->animalAtlases.LetterV,
                                    &manager->animalAtlases.LetterW})
            *letter = "TestLifeforms";
        // The window goes under the toast's parent, the object that carries the UIRoot, so
        // MakeScene has to come first.
        window = world->Instantiate("EncyclopediaWindow", {}, engine::Quaternion::identity(),
                                    toastObject->transform.Parent(), false);
        ASSERT_NE(window, nullptr);
        encyclopedia = window->GetComponent<Encyclopedia>();
        ASSERT_NE(encyclopedia, nullptr);
        Reopen();
    }
    // Switching the window off and on makes it read the manager's discoveries again, and one frame
    // then lets it update. Animation timings measured after this call therefore start with one
    // frame already spent.
    void Reopen() {
        window->SetActive(false);
        window->SetActive(true);
        Frames(1);
    }
    // Empty cells are kept as "", so a position in the result is the same index that Entry takes.
    std::vector<std::string> Grid() const {
        std::vector<std::string> cells;
        for (const auto& e : encyclopedia->icons) cells.push_back(Cell(*e));
        return cells;
    }
    // This works while the button is hidden too, which lets tests click an inactive button and
    // check that nothing is bought.
    KohatoraUnlockButton& Button() const { return *encyclopedia->kohatoraUnlockButton; }
    EncyclopediaEntry& Entry(size_t i) const { return *encyclopedia->icons.at(i); }

    // Both are null until Open sets them, so Reopen, Grid, Button and Entry may only be used after
    // it.
    engine::SceneObject* window = nullptr;
    Encyclopedia* encyclopedia = nullptr;
};

TEST_F(EncyclopediaTest, TheGridIsTwelveEntriesInRowsOfThreeFromTheTopLeft) {
    Open();
    ASSERT_EQ(encyclopedia->icons.size(), 12u);
    const float h = encyclopedia->horizontalSpacing, v = encyclopedia->verticalSpacing,
                y = encyclopedia->yOffset;
    // Column is index modulo 3 and row is index divided by 3. Column 1 lies at x = 0 and row 2 at
    // y = yOffset. Entry 4 (column 1, row 1) is thus at (0, yOffset + v), and entry 11 (column 2,
    // row 3) at (h, yOffset - v).
    for (auto [index, column, row] : {std::tuple{0, 0, 0}, {2, 2, 0}, {4, 1, 1}, {11, 2, 3}}) {
        const EncyclopediaEntry& e = Entry(static_cast<size_t>(index));
        // Names are padded to two digits: index 4 is "Entry_04" and index 11 is "Entry_11".
        EXPECT_EQ(e.gameObject().name, (index < 10 ? "Entry_0" : "Entry_") + std::to_string(index));
        EXPECT_FLOAT_EQ(e.transform().LocalPosition().x, h * static_cast<float>(column - 1)) << index;
        EXPECT_FLOAT_EQ(e.transform().LocalPosition().y, y + v * static_cast<float>(2 - row)) << index;
    }
}

using Cells = std::vector<std::string>;

TEST_F(EncyclopediaTest, FaunaPagesShowSilhouettesUntilDiscoveredAndStayWithinThePages) {
    Open(R"({"Version":130,"DiscoveredLifeforms":["Heru","Tokitaki"]})");
    // The mark is added by hand after the first opening, so the reopening that follows is the one
    // that consumes it.
    manager->NewDiscoveriesToNotifyInEncyclopedia.insert("Heru");
    Reopen();
    EXPECT_EQ(encyclopedia->legacyActiveCategory, LegacyEncyclopediaCategory::Animalia);
    EXPECT_EQ(encyclopedia->totalPages, 4) << "46 discoverable lifeforms, 12 a page";
    EXPECT_EQ(encyclopedia->totalPagesLabel->text(), "4");
    EXPECT_TRUE(encyclopedia->pageSwitcher->activeSelf());
    // The "P" lifeforms have no atlas here: their cells stay empty.
    const Cells firstPage{"Mapura-", "Heru+", "Kotiri-",      "Koupaihana-", "Opupu-",   "",
                          "",        "",      "Roimatapera-", "Momona-",     "Ikakina-", ""};
    EXPECT_EQ(Grid(), firstPage);
    EXPECT_EQ(encyclopedia->previousPageArrow->color(), GraphicCharter::DisabledIconColor);
    EXPECT_EQ(encyclopedia->nextPageArrow->color(), engine::Color::white());

    // A new discovery is pointed out once: its entry pops half a second after its page shows.
    EXPECT_FALSE(manager->NewDiscoveriesToNotifyInEncyclopedia.contains("Heru"));
    // With the frame spent in Reopen this makes 25 frames, about 0.42 s, just short of the half
    // second. The next wait of 9 frames reaches about 0.57 s, inside the pop, and the last wait of
    // 30 frames lets the scale settle back to 1.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Entry(1).transform().LocalScale().x, 1.0f);
    Seconds(0.15f);
    EXPECT_GT(Entry(1).transform().LocalScale().x, 1.01f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Entry(1).transform().LocalScale().x, 1.0f);

    encyclopedia->ShowPreviousPage();
    EXPECT_EQ(encyclopedia->activePage, 0) << "no page before the first";
    encyclopedia->ShowNextPage();
    // activePage counts from 0 but the label counts from 1, so page index 1 reads "2".
    EXPECT_EQ(encyclopedia->currentPageLabel->text(), "2");
    EXPECT_EQ(Cell(Entry(5)), "Tokitaki+");
    // From page index 1 the three calls lead to 2, 3 and 3 again; the last one has nowhere to go.
    encyclopedia->ShowNextPage();
    encyclopedia->ShowNextPage();
    encyclopedia->ShowNextPage();
    EXPECT_EQ(encyclopedia->activePage, 3) << "no page after the last";
    EXPECT_EQ(encyclopedia->nextPageArrow->color(), GraphicCharter::DisabledIconColor);
    EXPECT_EQ(encyclopedia->previousPageArrow->color(), engine::Color::white());
    EXPECT_EQ(Grid(),
              (Cells{"Nenewiti-", "Nikaukau-", "Mamaitapu-", "Areongero-", "Harorekino-", "Mahanahae-",
                     "Ramamate-", "Totokupiapia-", "Humenganui-", "Ramapingore-", "", ""}));
    for (int i = 0; i < 3; ++i) encyclopedia->ShowPreviousPage();
    EXPECT_EQ(Grid(), firstPage) << "a cell without atlas does not keep the last page's lifeform";
}

// One piece is enough for the coloured picture on this tab; the creature itself still has to be
// unlocked before it appears among the fauna.
TEST_F(EncyclopediaTest, TheKohatoraTabShowsACreatureOnceOneOfItsPiecesIsFound) {
    Open();
    manager->DiscoverKohatora("Honumara");
    encyclopedia->ChangeCategory(kKohatora);
    EXPECT_EQ(encyclopedia->legacyActiveCategory, LegacyEncyclopediaCategory::Kohatora);
    EXPECT_EQ(encyclopedia->totalPages, 1);
    EXPECT_FALSE(encyclopedia->pageSwitcher->activeSelf()) << "one page needs no switcher";
    EXPECT_EQ(Grid(), (Cells{"Anahera-", "Honumara+", "Matakohatu-", "", "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(encyclopedia->kohatoraInterfaces[0]->activeSelf());
    EXPECT_FALSE(encyclopedia->infoBox->activeSelf());
    // In categoryIcons and tabs, index 0 is the fauna tab and index 1 the Kohatora tab. The
    // selected one has the white icon and the higher depth.
    EXPECT_EQ(encyclopedia->categoryIcons[1]->color(), engine::Color::white());
    EXPECT_EQ(encyclopedia->categoryIcons[0]->color(), GraphicCharter::DisabledIconColor);
    EXPECT_EQ(encyclopedia->tabs[1]->depth(), 235);
    EXPECT_EQ(encyclopedia->tabs[0]->depth(), 233);
    EXPECT_EQ(Entry(1).iconSprite->spriteName(), "KohatoraHonumara");
    EXPECT_EQ(Entry(1).iconSprite->atlasName(), "Kohatora");

    // Without the Kohatora atlas the cells are empty rather than left as they were.
    manager->kohatoraAtlas.clear();
    // Calling the page directly redraws the cells without a category change, so only the missing
    // atlas can account for the difference.
    encyclopedia->ShowKohatoraPage(0);
    EXPECT_EQ(Grid(), Cells(12, ""));
    manager->kohatoraAtlas = "Kohatora";

    // Back on the fauna tab the list is rebuilt: an unlocked creature joins it in colour.
    manager->KohatoraUnlock("Honumara", true);
    // Changing category is what rebuilds displayableLifeforms; the unlock was made while the other
    // tab was showing.
    encyclopedia->ChangeCategory(kAnimalia);
    EXPECT_TRUE(encyclopedia->infoBox->activeSelf());
    EXPECT_FALSE(encyclopedia->kohatoraInterfaces[0]->activeSelf());
    EXPECT_EQ(encyclopedia->displayableLifeforms.size(), 48u);
    encyclopedia->ShowNextPage();
    EXPECT_EQ(Grid()[1], "Honumara+") << "in database order, after Taringanui";
    // The same creature is drawn from its first letter's atlas here, not from the Kohatora atlas
    // used on its own tab.
    EXPECT_EQ(Entry(1).iconSprite->atlasName(), "TestLifeforms");
    encyclopedia->ChangeCategory(20);
    EXPECT_EQ(encyclopedia->legacyActiveCategory, LegacyEncyclopediaCategory::Animalia) << "no plant page";
}

// With no selection the description is a prompt chosen by whether anything has been discovered. A
// tap replaces it with the entry's own text, and turning the page brings the prompt back.
TEST_F(EncyclopediaTest, AnEntryShowsItsNameAndDescription) {
    Open();
    const Localizer& texts = *hub->gameObject().GetComponent<Localizer>();
    EXPECT_EQ(encyclopedia->discoveryNameLabel->text(), texts.GetLocal("discoveries"));
    EXPECT_EQ(encyclopedia->discoveryDescriptionLabel->text(), texts.GetLocal("keepexploring"))
        << "nothing discovered yet";
    manager->DiscoverLifeform(*manager->FindLifeform("Kotiri"), false);
    Reopen();
    EXPECT_EQ(encyclopedia->discoveryDescriptionLabel->text(), texts.GetLocal("clickfordetails"));

    // The second tap hits the entry that is already selected, which must still animate. The 0.3 s
    // at the end of the loop keeps the two pops apart.
    for (int tap = 0; tap < 2; ++tap) {
        Entry(2).OnClick();
        EXPECT_EQ(encyclopedia->currentSelection, "Kotiri");
        EXPECT_EQ(encyclopedia->discoveryNameLabel->text(), "kotiri");
        EXPECT_EQ(encyclopedia->discoveryDescriptionLabel->text(),
                  engine::UIText::ToLower(engine::UISystem::Localization().Get("Kotiri")));
        // The comparison above would also pass if both sides held the same wrong text, so a word
        // from the real description is checked as well.
        EXPECT_NE(encyclopedia->discoveryDescriptionLabel->text().find("shrimp"), std::string::npos);
        Frames(3);
        EXPECT_GT(Entry(2).transform().LocalScale().x, 1.01f) << "every tap pops the entry, tap " << tap;
        Seconds(0.3f);
    }
    Entry(5).OnClick();  // an empty cell
    EXPECT_EQ(encyclopedia->currentSelection, "Kotiri");
    Entry(1).OnClick();
    EXPECT_EQ(encyclopedia->discoveryNameLabel->text(), "heru")
        << "an undiscovered lifeform has its page too";
    encyclopedia->ShowNextPage();
    EXPECT_EQ(encyclopedia->currentSelection, "");
    EXPECT_EQ(encyclopedia->discoveryNameLabel->text(), texts.GetLocal("discoveries"));
}

// The price is 200 minus 50 for each piece found: one piece gives 150, two give 100 and three give
// 50.
TEST_F(EncyclopediaTest, TheUnlockIsPricedByTheMissingPiecesAndBoughtOnce) {
    Open();
    manager->DiscoverKohatora("Anahera");
    for (int i = 0; i < 2; ++i) manager->DiscoverKohatora("Honumara");
    for (int i = 0; i < 3; ++i) manager->DiscoverKohatora("Matakohatu");
    encyclopedia->ChangeCategory(kKohatora);
    EXPECT_FALSE(Button().gameObject().activeSelf()) << "hidden until a creature is tapped";

    struct Case {
        size_t entry;
        const char* lifeform;
        int found, price;
        std::vector<std::string> labels;  // the price label as the dots appear
    };
    for (const Case& c : {Case{0, "Anahera", 1, 150, {"150"}}, Case{1, "Honumara", 2, 100, {"150", "100"}},
                          Case{2, "Matakohatu", 3, 50, {"150", "100", "50"}}}) {
        SCOPED_TRACE(c.lifeform);
        Entry(c.entry).OnClick();
        ASSERT_TRUE(Button().gameObject().activeSelf());
        EXPECT_EQ(Button().displayedKohatora, c.lifeform);
        // No frame has run since the tap, so unlockPrice holds the final amount at once; only the
        // label counts down to it.
        EXPECT_EQ(Button().unlockPrice, c.price);
        // The window's displayedKohatora is a sprite, unlike the button's member of the same name,
        // which holds the creature's name.
        EXPECT_EQ(encyclopedia->displayedKohatora->spriteName(), std::string("Kohatora") + c.lifeform);
        EXPECT_EQ(encyclopedia->displayedUnlockedAnimal->spriteName(), c.lifeform);
        // The button grows, the tab slides down, then a dot per piece found, each lowering the price.
        std::vector<std::string> labels;
        // A label is recorded in the frame where currentDotIndex passes the number recorded so
        // far. For Honumara, index 1 records "150" and index 2 records "100", then nothing more is
        // added. The 120 frames are two seconds, enough for the whole animation.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            const std::string& text = Button().priceLabel->text();
            if (Button().currentDotIndex > static_cast<int>(labels.size())) labels.push_back(text);
        }
        EXPECT_EQ(labels, c.labels);
        int dots = 0;
        for (const auto& dot : Button().tabDots) dots += dot->enabled() ? 1 : 0;
        EXPECT_EQ(dots, c.found);
        EXPECT_FLOAT_EQ(Button().tab->transform.LocalPosition().y, Button().tabStartPos.y);
    }

    // The loop ended on Matakohatu, so Honumara is selected again for its price of 100. The clicks
    // below come without a frame in between, so buying does not wait for the animation.
    Entry(1).OnClick();
    ASSERT_EQ(Button().displayedKohatora, "Honumara");
    // Emptying the wallet first makes the balances below exact, whatever it held before.
    Wallet::ConsumeStars(Wallet::Stars());
    Wallet::AddStars(99);
    Button().OnClick();
    EXPECT_EQ(Wallet::Stars(), 99) << "one star short";
    EXPECT_FALSE(Saved().IsLifeformDiscovered("Honumara"));
    Wallet::AddStars(1);
    Button().OnClick();
    EXPECT_EQ(Wallet::Stars(), 0);
    EXPECT_TRUE(Saved().IsLifeformDiscovered("Honumara"));
    EXPECT_FALSE(Button().gameObject().activeSelf());
    int used = 0;
    // Buying creates the missing piece and marks all the pieces it consumed with the creature's
    // name in the saved game.
    for (const SavedKohatora& p : Saved().Kohatoras) used += p.UsedBy == "Honumara" ? 1 : 0;
    EXPECT_EQ(used, 3) << "the two found and the one made";
    // With 300 stars the price is covered, so an unchanged balance means the second purchase was
    // refused for another reason than lack of stars.
    Wallet::AddStars(300);
    Button().OnClick();
    EXPECT_EQ(Wallet::Stars(), 300) << "bought once";
    Entry(1).OnClick();
    EXPECT_FALSE(Button().gameObject().activeSelf()) << "an unlocked creature offers nothing";
}

TEST_F(EncyclopediaTest, ACreatureWithoutAPieceOffersNoUnlock) {
    Open();
    encyclopedia->ChangeCategory(kKohatora);
    Wallet::AddStars(300);
    // The balance is read after the stars are added, so the test does not depend on what the
    // wallet held at the start.
    int stars = Wallet::Stars();
    Entry(0).OnClick();
    EXPECT_FALSE(Button().gameObject().activeSelf());
    // The handler is called although the button is hidden, so the refusal has to come from the
    // handler itself.
    Button().OnClick();
    EXPECT_EQ(Wallet::Stars(), stars);
    EXPECT_FALSE(Saved().IsLifeformDiscovered("Anahera"));
}

}  // namespace
}  // namespace exploration

namespace exploration {
namespace {

// The opaque extent of a portrait: left, top, right, bottom in pixels.
std::array<int, 4> OpaqueBox(const std::vector<engine::Color>& px, int n) {
    // The box starts inside out, so the first opaque pixel sets all four sides. A picture with no
    // opaque pixel returns {n, n, -1, -1}.
    std::array<int, 4> box{n, n, -1, -1};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (px[static_cast<size_t>(y * n + x)].a > 0.5f)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

TEST_F(EncyclopediaTest, ACreaturesIconIsDrawnFromItsTemplatesShapes) {
    MakeScene();
    constexpr int n = LifeformIcons::IconSize;
    // Counted before painting, to show later that the painter leaves no object behind in the
    // world.
    size_t objects = world->Objects().size();
    std::vector<engine::Color> heru = LifeformPortrait::Paint(*world, "Heru", n);
    ASSERT_EQ(heru.size(), static_cast<size_t>(n * n));
    // Fitted into the square with a margin, centred.
    auto [left, top, right, bottom] = OpaqueBox(heru, n);
    // Both ends of the box are inclusive, hence the + 1: pixels 8 to 91 make 84. With n = 100 the
    // longer side would have to be within 5 of 84.
    EXPECT_NEAR(std::max(right - left, bottom - top) + 1, n * 0.84, 5.0);
    EXPECT_NEAR((left + right) / 2.0, n / 2.0, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, n / 2.0, 2.0);
    // The white of its eye sits near the front, as on the creature.
    bool eyeInFront = false;
    // Only the right third of the picture is searched, since the creature faces right. One nearly
    // white, nearly opaque pixel is enough.
    for (int y = 0; y < n; ++y)
        for (int x = n * 2 / 3; x < n; ++x) {
            const engine::Color& c = heru[static_cast<size_t>(y * n + x)];
            eyeInFront |= c.a > 0.9f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_TRUE(eyeInFront);
    EXPECT_TRUE(LifeformPortrait::Paint(*world, "Nowhere", n).empty()) << "no template, no picture";
    EXPECT_EQ(LifeformPortrait::TemplateOf("Heru"), "Heru0") << "the first variant's look";
    EXPECT_EQ(LifeformPortrait::TemplateOf("Kotiri"), "Kotiri");
    // The objects are counted again only after a frame has run, which gives the removal time to
    // take effect.
    Frames(1);
    EXPECT_EQ(world->Objects().size(), objects) << "the creature read for its look is gone";
    EXPECT_TRUE(hub->activeFauna.empty()) << "and never woke";
}

}  // namespace
}  // namespace exploration
