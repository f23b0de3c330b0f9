/*
 * Shows the abilities through a window of `kVisible` rows. Awake creates one row per ability,
 * Start sets the arrows, and the two Show methods move `currentAbility`, the index of the top row.
 * DisplayAbilities then updates the arrows, places the rows in view and animates the step. Rows
 * stay alive for the navigator's whole use and are only switched on and off.
 */
#include "game/UI/Windows/AbilityNavigator.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/GameManager.h"
#include "game/UI/Windows/AbilityButton.h"
#include "game/UI/Windows/AbilityInfo.h"

namespace {
// How far from its place a sliding row starts: at a lower y when stepping down the list, at a
// higher y when stepping up.
constexpr float kRise = 80.0f;
constexpr float kStepTime = 0.1f;
constexpr float kGrowFrom = 0.8f;
}  // namespace

void AbilityNavigator::Reflect(engine::TypeBuilder<AbilityNavigator>& t) {
    t.Field("upButton", &AbilityNavigator::upButton);
    t.Field("downButton", &AbilityNavigator::downButton);
    t.Field("navButtonOffColor", &AbilityNavigator::navButtonOffColor);
    t.Field("ab2Pos", &AbilityNavigator::ab2Pos);
    t.Field("ab3Pos", &AbilityNavigator::ab3Pos);
    t.Field("abilityButtonTemplate", &AbilityNavigator::abilityButtonTemplate);
    t.Field("abilityInfo", &AbilityNavigator::abilityInfo);
    t.Field("balanceLabel", &AbilityNavigator::balanceLabel);
    t.Message("ShowNextAbility", &AbilityNavigator::ShowNextAbility);
    t.Message("ShowPreviousAbility", &AbilityNavigator::ShowPreviousAbility);
    t.Message("PlaceButtons", &AbilityNavigator::PlaceButtons);
}

void AbilityNavigator::Awake() {
    if (GameManager* hub = GameManager::Instance()) abilityManager = hub->GetComponent<AbilityManager>();
    // Done in Awake so that `totalAbilities` is known when Start decides on the arrows.
    Setup();
}

void AbilityNavigator::Setup() {
    AbilityManager* manager = abilityManager.Get();
    if (!manager) return;
    const std::vector<Ability>& abilities = manager->Abilities();
    totalAbilities = static_cast<int>(abilities.size());
    for (int i = 0; i < totalAbilities; ++i) {
        engine::SceneObject* o = world().Instantiate(abilityButtonTemplate, {},
                                                     engine::Quaternion::identity(), &transform(), true);
        if (!o) continue;  // the loader has said why
        o->layer = gameObject().layer;
        o->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        o->name = abilities[static_cast<size_t>(i)].name + "Button";
        auto* button = o->GetComponent<AbilityButton>();
        if (button) {
            // Handed over before the row's Start, which builds its price, title and icon from
            // `ability`.
            button->ability = abilities[static_cast<size_t>(i)];
            button->abilityInfo = abilityInfo;
            button->balanceLabel = balanceLabel;
        }
        // Both lists grow together, so an index means the same row in either; the button entry is
        // null when the template has no AbilityButton.
        abilityButtons.emplace_back(button);
        abilityButtonGOs.emplace_back(o);
    }
    Place(false);
}

void AbilityNavigator::PlaceButtons() {
    Place(true);
}

void AbilityNavigator::Place(bool log) {
    for (size_t i = 0; i < abilityButtonGOs.size(); ++i) {
        engine::SceneObject* o = abilityButtonGOs[i].Get();
        if (!o) continue;
        // Rows from the third on share the third place. Those beyond the window wait there
        // inactive until DisplayAbilities moves them.
        engine::Vector3 at = i == 0 ? engine::Vector3{} : i == 1 ? ab2Pos : ab3Pos;
        o->transform.SetLocalPosition(at);
        o->SetActive(static_cast<int>(i) < kVisible);
        if (log) engine::Log::Infof("AbilityNavigator: {0} at ({1}, {2})", o->name, at.x, at.y);
    }
}

void AbilityNavigator::Start() {
    currentAbility = 0;
    // The arrows follow the list's length: a list of three or fewer has nowhere to go.
    SetArrow(upButton.Get(), false, upButtonDisabled);
    SetArrow(downButton.Get(), currentAbility + kVisible < totalAbilities, downButtonDisabled);
}

void AbilityNavigator::OnEnable() {
    if (AbilityManager* manager = abilityManager.Get()) manager->RefreshSlotHint();
}

int AbilityNavigator::LastTop() const {
    // Highest index the top row may have: 5 abilities in a window of 3 give 2, which shows rows 2
    // to 4. A list shorter than the window gives 0 instead of a negative index.
    return std::max(0, totalAbilities - kVisible);
}

void AbilityNavigator::ShowButton(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(abilityButtonGOs.size())) return;
    if (engine::SceneObject* o = abilityButtonGOs[static_cast<size_t>(index)].Get()) o->SetActive(shown);
}

void AbilityNavigator::ShowNextAbility() {
    if (downButtonDisabled || totalAbilities == 0) return;
    // The row leaving at the top is hidden before the index moves, because DisplayAbilities only
    // switches rows on.
    ShowButton(currentAbility, false);
    currentAbility = currentAbility + 1 > LastTop() ? 0 : currentAbility + 1;
    engine::AudioSystem::Get().Play("Pop");
    DisplayAbilities(true);
}

void AbilityNavigator::ShowPreviousAbility() {
    if (upButtonDisabled || totalAbilities == 0) return;
    // Going up, the bottom row leaves: with a window of 3 and the top at 2, that is index 2 + 3 -
    // 1 = 4.
    ShowButton(currentAbility + kVisible - 1, false);
    currentAbility = currentAbility - 1 < 0 ? LastTop() : currentAbility - 1;
    engine::AudioSystem::Get().Play("Pop");
    DisplayAbilities(false);
}

void AbilityNavigator::SetArrow(engine::UISprite* arrow, bool enabled, bool& disabledFlag) {
    // The flag is what stops the Show methods, while the colour only shows it; the flag is
    // therefore set even when no sprite is assigned.
    disabledFlag = !enabled;
    if (arrow) arrow->SetColor(enabled ? engine::Color::white() : navButtonOffColor);
}

void AbilityNavigator::DisplayAbilities(bool showingNext) {
    // LastTop is never below 0, as std::clamp requires: an upper bound under the lower one is
    // undefined behaviour.
    currentAbility = std::clamp(currentAbility, 0, LastTop());
    SetArrow(downButton.Get(), currentAbility + kVisible < totalAbilities, downButtonDisabled);
    SetArrow(upButton.Get(), currentAbility > 0, upButtonDisabled);
    const engine::Vector3 places[kVisible] = {{}, ab2Pos, ab3Pos};
    // A slot without a row stays null, and the two lambdas below skip it.
    engine::Transform* shown[kVisible] = {};
    for (int k = 0; k < kVisible; ++k) {
        int i = currentAbility + k;
        if (i >= static_cast<int>(abilityButtonGOs.size())) break;
        engine::SceneObject* o = abilityButtonGOs[static_cast<size_t>(i)].Get();
        if (!o) continue;
        // The whole position is set although a tween follows, since `rise` animates only y and
        // `grow` only the scale.
        o->transform.SetLocalPosition(places[k]);
        o->SetActive(true);
        shown[k] = &o->transform;
    }
    auto rise = [](engine::Transform* t, float fromY, float toY) {
        if (!t) return;
        engine::Tween::LocalMoveY(*t, toY, kStepTime).From(fromY).SetUpdate(true);
    };
    auto grow = [](engine::Transform* t) {
        if (!t) return;
        t->SetLocalScale({kGrowFrom, kGrowFrom, 1.0f});
        engine::Tween::Scale(*t, 1.0f, kStepTime).SetEase(engine::Ease::OutQuad).SetUpdate(true);
    };
    if (showingNext) {
        // After a step down the list, the first two rows were one place further on, so they slide
        // in from 80 units lower while the new third row grows from 0.8.
        rise(shown[0], places[0].y - kRise, places[0].y);
        rise(shown[1], ab2Pos.y - kRise, ab2Pos.y);
        grow(shown[2]);
    } else {
        // The mirror case: the rows now second and third were one place earlier and slide from 80
        // units higher, and the new top row grows.
        rise(shown[1], ab2Pos.y + kRise, ab2Pos.y);
        rise(shown[2], ab3Pos.y + kRise, ab3Pos.y);
        grow(shown[0]);
    }
}
