/*
 * Turns the game database and the save into a paged grid of reused cells. Awake finds the services
 * and builds the cells; OnEnable rebuilds the lifeform list, counts the pages and opens the first
 * fauna page. Tabs, arrows and cell taps come in through ChangeCategory, the two page turns,
 * ShowInfo and ShowKohatoraInfo. The active category and totalPages are shared state that must be
 * set before a page is drawn, because the reset and the page navigation read them.
 */
#include "game/UI/Encyclopedia/Encyclopedia.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILocalization.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Encyclopedia/EncyclopediaEntry.h"
#include "game/UI/Encyclopedia/GraphicCharter.h"
#include "game/UI/Encyclopedia/KohatoraUnlockButton.h"
#include "game/UI/Windows/UIShow.h"
#include "game/UI/Windows/UserInterfaceController.h"

using Deeplume::NPC::LifeformConfig;
using Deeplume::Services::GameSaving::GameSaver;

namespace {

// ChangeCategoryFocus compares these with the scene object names of the category icons, so they
// must match exactly, case included.
constexpr const char* kFauna = "Fauna";
constexpr const char* kKohatora = "Kohatora";
// An unfocused tab gets 233 minus its index, so tab 0 gets 233 and tab 1 gets 232, both under the
// focused tab's 235.
constexpr int kFocusedTabDepth = 235;
constexpr int kUnfocusedTabDepth = 233;
constexpr float kNewDiscoveryPopDelay = 0.5f;

// Only switches the sprite off. Its atlas and name stay as they were, which is why ShowSprite sets
// both again.
void HideSprite(const engine::Ref<engine::UISprite>& sprite) {
    if (engine::UISprite* s = sprite.Get()) s->SetEnabled(false);
}

void ShowSprite(engine::UISprite* sprite, const std::string& atlas, const std::string& name) {
    if (!sprite) return;
    sprite->SetEnabled(true);
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName(name);
}

void SetText(const engine::Ref<engine::UILabel>& label, std::string_view text) {
    if (engine::UILabel* l = label.Get()) l->SetText(text);
}

// Rounds up by adding perPage - 1 before dividing: at 12 per page, 24 entries give 35 / 12 = 2
// pages, 25 give 36 / 12 = 3, and none give 11 / 12 = 0. A grid without cells yields 0 instead of
// dividing by zero.
int PagesFor(size_t entries, int perPage) {
    return perPage > 0
               ? static_cast<int>((entries + static_cast<size_t>(perPage) - 1) / static_cast<size_t>(perPage))
               : 0;
}

}  // namespace

void Encyclopedia::Reflect(engine::TypeBuilder<Encyclopedia>& t) {
    // The cell list, page counts and selection are not bound, since they are filled at run time.
    t.Field("explorationManager", &Encyclopedia::explorationManager)
        .Field("iconTemplate", &Encyclopedia::iconTemplate)
        .Field("yOffset", &Encyclopedia::yOffset)
        .Field("horizontalSpacing", &Encyclopedia::horizontalSpacing)
        .Field("verticalSpacing", &Encyclopedia::verticalSpacing)
        .Field("maxColumns", &Encyclopedia::maxColumns)
        .Field("maxRows", &Encyclopedia::maxRows)
        .Field("categoryIcons", &Encyclopedia::categoryIcons)
        .Field("tabs", &Encyclopedia::tabs)
        .Field("pageSwitcher", &Encyclopedia::pageSwitcher)
        .Field("currentPageLabel", &Encyclopedia::currentPageLabel)
        .Field("totalPagesLabel", &Encyclopedia::totalPagesLabel)
        .Field("previousPageArrow", &Encyclopedia::previousPageArrow)
        .Field("nextPageArrow", &Encyclopedia::nextPageArrow)
        .Field("infoBox", &Encyclopedia::infoBox)
        .Field("discoveryNameLabel", &Encyclopedia::discoveryNameLabel)
        .Field("discoveryDescriptionLabel", &Encyclopedia::discoveryDescriptionLabel)
        .Field("kohatoraInterfaces", &Encyclopedia::kohatoraInterfaces)
        .Field("kohatoraUnlockButton", &Encyclopedia::kohatoraUnlockButton)
        .Field("displayedKohatora", &Encyclopedia::displayedKohatora)
        .Field("displayedKohatoraShadow", &Encyclopedia::displayedKohatoraShadow)
        .Field("displayedUnlockedAnimal", &Encyclopedia::displayedUnlockedAnimal)
        .Field("displayedUnlockedAnimalShadow", &Encyclopedia::displayedUnlockedAnimalShadow);
    t.Message("ShowPreviousPage", &Encyclopedia::ShowPreviousPage);
    t.Message("ShowNextPage", &Encyclopedia::ShowNextPage);
}

void Encyclopedia::Awake() {
    gameSaver = GameSaver::Instance();
    // The window lives in the UI template, which cannot point at the hub's object.
    if (!explorationManager)
        if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
            explorationManager = hub->GetComponent<ExplorationManager>();
    // Without an exploration manager both stay null: the lifeform list is then empty and Local
    // falls back to its keys.
    if (ExplorationManager* e = explorationManager.Get()) {
        gameDatabase = e->gameDatabase;
        localizer = e->localizer;
    }
    // Must precede BuildGrid, which makes this many cells. It follows the bound grid size, so 3
    // columns by 4 rows give 12, and the page counts and page offsets use the same figure.
    maxEntriesPerPage = maxColumns * maxRows;
    BuildGrid();
    // The function reads the members when it is called, so it reports the page shown at that
    // moment.
    engine::StateSnapshot::Register("Encyclopedia", this, [this] {
        nlohmann::json entries = nlohmann::json::array();
        for (const engine::Ref<EncyclopediaEntry>& ref : icons) {
            const EncyclopediaEntry* entry = ref.Get();
            if (!entry) continue;
            const engine::UISprite* picture = entry->iconSprite.Get();
            const engine::UISprite* shadow = entry->iconSpriteShadow.Get();
            // A fauna cell holds a lifeform and a Kohatora cell only a name; a cleared cell has
            // neither and reports an empty name.
            std::string shown = entry->DisplayedLifeform ? entry->DisplayedLifeform->LifeformName()
                                                         : entry->displayedKohatora;
            // A discovered entry reports both flags true, an undiscovered one only the silhouette,
            // and a cleared cell neither.
            entries.push_back({{"name", shown},
                               {"picture", picture && picture->enabled()},
                               {"silhouette", shadow && shadow->enabled()}});
        }
        return nlohmann::json{{"legacyActiveCategory", static_cast<int>(legacyActiveCategory)},
                              {"activePage", activePage},
                              {"totalPages", totalPages},
                              {"currentSelection", currentSelection},
                              {"entries", entries}};
    });
}

// Makes the cells that every later page refills. A failure ends the loop but keeps the cells
// already made, so the page methods go by icons.size() rather than by maxEntriesPerPage.
void Encyclopedia::BuildGrid() {
    icons.clear();
    if (iconTemplate.empty()) {
        engine::Log::Error("Encyclopedia: no entry template; the grid stays empty.");
        return;
    }
    for (int i = 0; i < maxEntriesPerPage; ++i) {
        engine::SceneObject* object = world().Instantiate(iconTemplate.name, {}, {}, &transform());
        if (!object) return;
        object->name = std::string("Entry_") + (i < 10 ? "0" : "") + std::to_string(i);
        // Cells run left to right, then down. With the default spacing and 3 by 4 cells, cell 0
        // lands at (-150, 250), cell 7 (column 1, row 2) at (0, 0) and cell 11 at (150, -125),
        // before yOffset is added to y.
        int column = i % maxColumns, row = i / maxColumns;
        object->transform.SetLocalPosition({horizontalSpacing * static_cast<float>(column - 1),
                                            yOffset + verticalSpacing * static_cast<float>(maxRows / 2 - row),
                                            0.0f});
        EncyclopediaEntry* entry = object->GetComponent<EncyclopediaEntry>();
        if (!entry) {
            engine::Log::Error("Encyclopedia: the entry template " + iconTemplate.name +
                               " has no EncyclopediaEntry.");
            // Removes the useless copy and stops, since further copies of the same template would
            // lack the component too.
            world().Destroy(object);
            return;
        }
        // Links the cell directly, so its taps reach this window without relying on the parent
        // lookup in its Awake.
        entry->encyclopedia = this;
        icons.emplace_back(entry);
    }
}

void Encyclopedia::OnEnable() {
    // Done at each enabling because discoveries made since the last one can lengthen the list and
    // change the page count.
    RefreshDisplayableLifeforms();
    const ExplorationManager* exploration = explorationManager.Get();
    totalKohatoraPages = PagesFor(
        exploration ? static_cast<size_t>(exploration->TotalLegacyKohatoraTypes()) : 0, maxEntriesPerPage);
    totalPages = totalLifeformPages;
    // Set before the reset below, which branches on it; a window last left on Kohatora would
    // otherwise get the Kohatora reset and no title text.
    legacyActiveCategory = LegacyEncyclopediaCategory::Animalia;
    SetText(totalPagesLabel, std::to_string(totalPages));
    ResetTitleAndDescription();
    ChangeCategoryFocus(kFauna);
    ShowFaunaPage(0);
}

void Encyclopedia::RefreshDisplayableLifeforms() {
    displayableLifeforms.clear();
    if (gameDatabase)
        for (const LifeformConfig& l : gameDatabase->Lifeforms()) {
            // A discoverable lifeform is listed whether found or not, whereas an unlockable one
            // stays out until the save has it as discovered. Any other method keeps the lifeform
            // off the list.
            RevelationMethod method = l.LifeformRevelationMethod();
            bool discovered =
                gameSaver && gameSaver->CurrentSavedGame().IsLifeformDiscovered(l.LifeformName());
            if (method == RevelationMethod::Discoverable ||
                (method == RevelationMethod::Unlockable && discovered))
                displayableLifeforms.push_back(&l);
        }
    // Must follow the loop, as the page count comes from the finished list: 30 lifeforms at 12 per
    // page make 3 pages.
    totalLifeformPages = PagesFor(displayableLifeforms.size(), maxEntriesPerPage);
}

void Encyclopedia::ChangeCategory(int newCategory) {
    auto category = static_cast<LegacyEncyclopediaCategory>(newCategory);
    // Choosing the category already open changes nothing: the page and selection stay and no sound
    // plays.
    if (category == legacyActiveCategory) return;
    if (category != LegacyEncyclopediaCategory::Animalia &&
        category != LegacyEncyclopediaCategory::Kohatora) {
        engine::Log::Warningf("Encyclopedia: no page for the category {0}.", newCategory);
        return;
    }
    // Stored before the reset, which decides by it what to hide. A rejected category has returned
    // by now and leaves the window as it was.
    legacyActiveCategory = category;
    ResetTitleAndDescription();
    if (category == LegacyEncyclopediaCategory::Kohatora) {
        ChangeCategoryFocus(kKohatora);
        // Has to be in place before the page is shown, because RefreshPageNavigation compares the
        // page index with it.
        totalPages = totalKohatoraPages;
        for (const engine::Ref<EncyclopediaEntry>& entry : icons)
            if (EncyclopediaEntry* e = entry.Get()) e->DisplayedLifeform = nullptr;
        ShowKohatoraPage(0);
    } else {
        ChangeCategoryFocus(kFauna);
        // An unlockable creature may have been discovered on the Kohatora side, so the list and
        // its page count are rebuilt before fauna is drawn again.
        RefreshDisplayableLifeforms();
        totalPages = totalLifeformPages;
        for (const engine::Ref<EncyclopediaEntry>& entry : icons)
            if (EncyclopediaEntry* e = entry.Get()) e->displayedKohatora.clear();
        ShowFaunaPage(0);
    }
    SetText(totalPagesLabel, std::to_string(totalPages));
    UserInterfaceController::PlaySound("Pop");
}

void Encyclopedia::ShowPreviousPage() {
    // The arrows are only greyed at the ends, so the range is enforced here. On page 0 the target
    // would be -1 and the call ends without a sound.
    if (activePage - 1 < 0 || activePage - 1 >= totalPages) return;
    ShowPage(activePage - 1);
}

void Encyclopedia::ShowNextPage() {
    // With 3 pages, index 2 is the last: 2 + 1 >= 3 returns. With no pages it returns from index 0
    // as well.
    if (activePage + 1 >= totalPages) return;
    ShowPage(activePage + 1);
}

void Encyclopedia::ShowPage(int pageIndex) {
    if (legacyActiveCategory == LegacyEncyclopediaCategory::Kohatora)
        ShowKohatoraPage(pageIndex);
    else
        ShowFaunaPage(pageIndex);
    UserInterfaceController::PlaySound("Pop");
}

void Encyclopedia::ShowFaunaPage(int pageIndex) {
    // Turning a fauna page drops the selection, so the hint text returns and the same lifeform can
    // be opened again.
    ResetTitleAndDescription();
    activePage = pageIndex;
    RefreshPageNavigation(pageIndex);
    ExplorationManager* exploration = explorationManager.Get();
    for (size_t s = 0; s < icons.size(); ++s) {
        EncyclopediaEntry* entry = icons[s].Get();
        if (!entry) continue;
        // The cell's place in the whole list: cell 5 on page 2 with 12 per page is 5 + 24 = 29. A
        // negative page counts as page 0.
        size_t index =
            s + static_cast<size_t>(maxEntriesPerPage) * static_cast<size_t>(std::max(pageIndex, 0));
        const LifeformConfig* lifeform =
            index < displayableLifeforms.size() ? displayableLifeforms[index] : nullptr;
        // Lifeform atlases are looked up by the first character of the name. A cell past the end
        // of the list gets null here too, so the check below covers both cases.
        const std::string* atlas =
            lifeform && exploration
                ? exploration->GetAtlas(std::string_view(lifeform->LifeformName()).substr(0, 1))
                : nullptr;
        // Without its letter's atlas the lifeform has no picture: the cell stays empty rather than
        // showing what the last page left in it.
        if (!atlas) {
            entry->Clear();
            continue;
        }
        entry->gameObject().SetActive(true);
        const std::string& name = lifeform->LifeformName();
        bool discovered = gameSaver && gameSaver->CurrentSavedGame().IsLifeformDiscovered(name);
        if (discovered) {
            // Erasing the name as it is shown makes the pop play once per new discovery. Names on
            // pages not yet opened stay in the set and pop when their page is drawn.
            if (exploration && exploration->NewDiscoveriesToNotifyInEncyclopedia.erase(name) > 0)
                entry->DoPopTween(kNewDiscoveryPopDelay);
            ShowSprite(entry->iconSprite.Get(), *atlas, name);
        } else {
            HideSprite(entry->iconSprite);
        }
        // The silhouette is drawn for found and unfound lifeforms alike; only the coloured picture
        // tells them apart.
        ShowSprite(entry->iconSpriteShadow.Get(), *atlas, name);
        entry->DisplayedLifeform = lifeform;
        entry->displayedKohatora.clear();
    }
}

void Encyclopedia::ShowKohatoraPage(int pageIndex) {
    activePage = pageIndex;
    // Brings up the detail view. Unlike the fauna page this does not reset the details, so a
    // creature already displayed stays visible while the player turns Kohatora pages.
    ShowKohatoraInterface(0);
    RefreshPageNavigation(pageIndex);
    const ExplorationManager* exploration = explorationManager.Get();
    const std::vector<std::string> noNames;
    // A reference to either list, with no copy made; the empty one stands in when there is no
    // exploration manager.
    const std::vector<std::string>& names =
        exploration ? exploration->discoverableLegacyKohatoraTypesAsLifeformNames : noNames;
    for (size_t s = 0; s < icons.size(); ++s) {
        EncyclopediaEntry* entry = icons[s].Get();
        if (!entry) continue;
        size_t index =
            s + static_cast<size_t>(maxEntriesPerPage) * static_cast<size_t>(std::max(pageIndex, 0));
        const std::string* name = index < names.size() ? &names[index] : nullptr;
        // A nameless creature or a missing Kohatora atlas leaves an empty cell, never the last page's.
        if (!name || name->empty() || exploration->kohatoraAtlas.empty()) {
            entry->Clear();
            continue;
        }
        entry->gameObject().SetActive(true);
        const auto& queues = exploration->NotYetDiscoveredV2KohatoraTypesByLifeform;
        auto queue = queues.find(*name);
        // The queue holds the pieces still to be found. No queue means none are left, and one
        // shorter than a full set means at least one was found; only a full queue keeps the
        // creature a silhouette.
        bool pieceFound = queue == queues.end() ||
                          queue->second.size() < static_cast<size_t>(KohatoraUnlockButton::kPiecesPerSet);
        std::string sprite = "Kohatora" + *name;
        if (pieceFound)
            ShowSprite(entry->iconSprite.Get(), exploration->kohatoraAtlas, sprite);
        else
            HideSprite(entry->iconSprite);
        ShowSprite(entry->iconSpriteShadow.Get(), exploration->kohatoraAtlas, sprite);
        entry->displayedKohatora = *name;
        entry->DisplayedLifeform = nullptr;
    }
}

void Encyclopedia::ShowInfo(const LifeformConfig* lifeform, engine::Vector3) {
    // A second tap on the selected lifeform neither rewrites the text nor replays the sound. The
    // entry position is unused.
    if (!lifeform || lifeform->LifeformName() == currentSelection) return;
    currentSelection = lifeform->LifeformName();
    UserInterfaceController::PlaySound("PopUp");
    // The lifeform's name doubles as the localization key of its description, while the title
    // shows the name itself.
    ShowSelection(currentSelection, engine::UISystem::Localization().Get(currentSelection));
}

void Encyclopedia::ShowSelection(const std::string& name, const std::string& description) {
    SetText(discoveryNameLabel, engine::UIText::ToLower(name));
    SetText(discoveryDescriptionLabel, engine::UIText::ToLower(description));
}

void Encyclopedia::ShowKohatoraInfo(const std::string& kohatora) {
    // Has no check for a repeated selection, so each tap sets the pictures and plays the sound
    // again.
    if (kohatora.empty()) return;
    const ExplorationManager* exploration = explorationManager.Get();
    if (exploration && !exploration->kohatoraAtlas.empty()) {
        ShowSprite(displayedKohatora.Get(), exploration->kohatoraAtlas, "Kohatora" + kohatora);
        ShowSprite(displayedKohatoraShadow.Get(), exploration->kohatoraAtlas, "Kohatora" + kohatora);
    }
    // The creature's own picture comes from its first letter's atlas, separate from the shared
    // Kohatora atlas used above.
    const std::string* atlas =
        exploration ? exploration->GetAtlas(std::string_view(kohatora).substr(0, 1)) : nullptr;
    if (atlas) {
        ShowSprite(displayedUnlockedAnimal.Get(), *atlas, kohatora);
        ShowSprite(displayedUnlockedAnimalShadow.Get(), *atlas, kohatora);
    }
    UserInterfaceController::PlaySound("PopUp");
}

void Encyclopedia::ShowKohatoraInterface(int index) {
    // Shows the view at the given index and hides the rest, so -1, which matches none, hides them
    // all.
    for (size_t i = 0; i < kohatoraInterfaces.size(); ++i)
        SetShown(kohatoraInterfaces[i], static_cast<int>(i) == index);
}

void Encyclopedia::ResetTitleAndDescription() {
    if (legacyActiveCategory == LegacyEncyclopediaCategory::Kohatora) {
        // Clears the details until a creature is tapped. The Kohatora views themselves are left to
        // ShowKohatoraPage, which shows view 0.
        SetShown(infoBox, false);
        SetShown(kohatoraUnlockButton, false);
        for (const auto* sprite : {&displayedKohatora, &displayedKohatoraShadow, &displayedUnlockedAnimal,
                                   &displayedUnlockedAnimalShadow})
            HideSprite(*sprite);
        return;
    }
    SetShown(infoBox, true);
    ShowKohatoraInterface(-1);
    const ExplorationManager* exploration = explorationManager.Get();
    // Before the first discovery there may be nothing worth tapping, so the hint is to keep
    // exploring; from one discovery on it is to click for details.
    bool nothingYet = !exploration || exploration->TotalDiscoveredLifeforms == 0;
    SetText(discoveryNameLabel, Local("discoveries"));
    SetText(discoveryDescriptionLabel, Local(nothingYet ? "keepexploring" : "clickfordetails"));
    // Without this, ShowInfo would take a tap on the previously selected lifeform for a repeat and
    // leave the hint in place.
    currentSelection.clear();
}

void Encyclopedia::ChangeCategoryFocus(std::string_view categoryName) {
    for (size_t i = 0; i < categoryIcons.size(); ++i) {
        engine::UISprite* icon = categoryIcons[i].Get();
        if (!icon) continue;
        bool focused = icon->gameObject().name == categoryName;
        icon->SetColor(focused ? engine::Color::white() : GraphicCharter::DisabledIconColor);
        // Tabs pair with icons by index, and the list may be shorter or hold empty refs.
        if (i < tabs.size())
            if (engine::Widget* tab = tabs[i].Get())
                tab->SetDepth(focused ? kFocusedTabDepth : kUnfocusedTabDepth - static_cast<int>(i));
    }
}

void Encyclopedia::RefreshPageNavigation(int pageIndex) {
    // One page or none needs no switcher. The labels and arrows keep their old values while hidden
    // and are set again when it returns.
    if (totalPages < 2) {
        SetShown(pageSwitcher, false);
        return;
    }
    SetShown(pageSwitcher, true);
    // Indices start at 0 and the label at 1. On index 0 of 3 it reads 1 with the previous arrow
    // greyed; on index 2 it reads 3 with the next arrow greyed.
    SetText(currentPageLabel, std::to_string(pageIndex + 1));
    if (engine::UISprite* arrow = previousPageArrow.Get())
        arrow->SetColor(pageIndex > 0 ? engine::Color::white() : GraphicCharter::DisabledIconColor);
    if (engine::UISprite* arrow = nextPageArrow.Get())
        arrow->SetColor(pageIndex + 1 < totalPages ? engine::Color::white()
                                                   : GraphicCharter::DisabledIconColor);
}

std::string Encyclopedia::Local(std::string_view key) const {
    // Without a localizer the key itself is displayed, so the label still gets some text.
    return localizer ? localizer->GetLocal(key) : std::string(key);
}
