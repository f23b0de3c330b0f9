#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/Services/Data/LegacyEncyclopediaCategory.h"

namespace engine {
class UILabel;
class UISprite;
class Widget;
}  // namespace engine
namespace Deeplume::NPC {
class LifeformConfig;
}
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class EncyclopediaEntry;
class ExplorationManager;
class GameDatabase;
class KohatoraUnlockButton;
class Localizer;

// The encyclopedia window: a paged grid of the lifeforms the player can meet, in two categories chosen
// by tabs. Fauna lists every discoverable lifeform (and the unlocked Kohatora creatures), a silhouette
// until discovered; Kohatora lists the creatures made of pieces, a silhouette until a piece is found.
// Tapping an entry shows its name and description, or the Kohatora picture with its unlock button.
class Encyclopedia : public engine::Component {
public:
    using LifeformConfig = Deeplume::NPC::LifeformConfig;

    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<ExplorationManager> explorationManager;
    const GameDatabase* gameDatabase = nullptr;
    engine::Ref<Localizer> localizer;

    engine::TemplateRef iconTemplate;
    std::vector<engine::Ref<EncyclopediaEntry>> icons;
    float yOffset = 0.0f;
    float horizontalSpacing = 150.0f;
    float verticalSpacing = 125.0f;
    int maxColumns = 3;
    int maxRows = 4;
    int maxEntriesPerPage = 12;

    int totalPages = 0;
    int totalLifeformPages = 0;
    int totalKohatoraPages = 0;
    int activePage = 0;
    std::string currentSelection;

    // One icon per tab, each object named after its category ("Fauna", "Kohatora"), and the tabs'
    // widgets in the same order.
    std::vector<engine::Ref<engine::UISprite>> categoryIcons;
    std::vector<engine::Ref<engine::Widget>> tabs;

    engine::Ref<engine::SceneObject> pageSwitcher;
    engine::Ref<engine::UILabel> currentPageLabel;
    engine::Ref<engine::UILabel> totalPagesLabel;
    engine::Ref<engine::UISprite> previousPageArrow;
    engine::Ref<engine::UISprite> nextPageArrow;

    engine::Ref<engine::SceneObject> infoBox;
    engine::Ref<engine::UILabel> discoveryNameLabel;
    engine::Ref<engine::UILabel> discoveryDescriptionLabel;

    std::vector<const LifeformConfig*> displayableLifeforms;
    LegacyEncyclopediaCategory legacyActiveCategory = LegacyEncyclopediaCategory::Animalia;

    // Index 0 is the Kohatora detail view.
    std::vector<engine::Ref<engine::SceneObject>> kohatoraInterfaces;
    engine::Ref<KohatoraUnlockButton> kohatoraUnlockButton;
    engine::Ref<engine::UISprite> displayedKohatora;
    engine::Ref<engine::UISprite> displayedKohatoraShadow;
    engine::Ref<engine::UISprite> displayedUnlockedAnimal;
    engine::Ref<engine::UISprite> displayedUnlockedAnimalShadow;

    void RefreshDisplayableLifeforms();
    // Takes the category's integer, as the tabs hand it in.
    void ChangeCategory(int newCategory);
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowFaunaPage(int pageIndex);
    void ShowKohatoraPage(int pageIndex);
    void ShowInfo(const LifeformConfig* lifeform, engine::Vector3 entryPosition);
    void ShowKohatoraInfo(const std::string& kohatora);
    void ShowKohatoraInterface(int index);
    void ResetTitleAndDescription();
    void ChangeCategoryFocus(std::string_view categoryName);
    void RefreshPageNavigation(int pageIndex);

    void Awake() override;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<Encyclopedia>& t);

private:
    void BuildGrid();
    void ShowPage(int pageIndex);
    void ShowSelection(const std::string& name, const std::string& description);
    std::string Local(std::string_view key) const;
};
