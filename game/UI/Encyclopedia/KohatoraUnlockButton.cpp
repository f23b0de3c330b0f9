/*
 * Runs the buy button from pop-up to purchase. ButtonPopUp resets the visuals, derives the found
 * pieces and the price from the exploration queues, and starts a chain of tweens: the button
 * grows, the tab slides in, then PopNextDot shows the dots one after another. OnClick pays from
 * the wallet, unlocks the creature and hides the button. displayedKohatora must be set before
 * ButtonPopUp, because both the queue lookup and the purchase read it.
 */
#include "game/UI/Encyclopedia/KohatoraUnlockButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/Services/Data/Wallet.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
// How far above its resting place the tab waits, in local units.
constexpr float kTabRise = 60.0f;
// The price shown before any dot and with the first one. It equals unlockPrice for one found
// piece: 50 * 2 + 50 = 150.
constexpr int kFirstDotPrice = 150;
}  // namespace

void KohatoraUnlockButton::Reflect(engine::TypeBuilder<KohatoraUnlockButton>& t) {
    t.Field("priceLabel", &KohatoraUnlockButton::priceLabel)
        .Field("tab", &KohatoraUnlockButton::tab)
        .Field("tabDots", &KohatoraUnlockButton::tabDots);
}

void KohatoraUnlockButton::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        explorationManager = hub->GetComponent<ExplorationManager>();
    if (engine::SceneObject* t = tab.Get()) {
        // The tab's position at this moment is taken as its resting place, so nothing may move it
        // before Awake.
        tabStartPos = t->transform.LocalPosition();
        tabHiddenPos = tabStartPos + engine::Vector3{0.0f, kTabRise, 0.0f};
    }
}

void KohatoraUnlockButton::OnDisable() {
    // The completion callbacks hold this and start further tweens, so the whole chain is stopped
    // when the button is disabled.
    for (engine::Tween* tween : {&buttonTween, &tabTween, &dotTween, &priceTween}) tween->Kill();
}

void KohatoraUnlockButton::SetPriceText(int price) {
    if (engine::UILabel* label = priceLabel.Get()) label->SetText(std::to_string(price));
}

void KohatoraUnlockButton::ResetButton() {
    // Tweens are killed before the scales and positions are written, or one still running could
    // overwrite the reset values.
    for (engine::Tween* tween : {&buttonTween, &tabTween, &dotTween, &priceTween}) tween->Kill();
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::UILabel* label = priceLabel.Get()) label->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    tempPrice = kFirstDotPrice;
    SetPriceText(tempPrice);
    if (engine::SceneObject* t = tab.Get()) t->transform.SetLocalPosition(tabHiddenPos);
    currentDotIndex = 0;
    for (const engine::Ref<engine::UISprite>& dot : tabDots)
        if (engine::UISprite* d = dot.Get()) {
            d->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            d->SetEnabled(false);
        }
}

void KohatoraUnlockButton::ButtonPopUp() {
    ResetButton();
    ExplorationManager* exploration = explorationManager.Get();
    if (!exploration) return;
    const auto& queues = exploration->NotYetDiscoveredV2KohatoraTypesByLifeform;
    auto queue = queues.find(displayedKohatora);
    if (queue == queues.end()) return;
    // The queue holds the pieces not yet found. Clamping to 0..3 keeps the found count derived
    // below in the same range.
    int missing = std::clamp(static_cast<int>(queue->second.size()), 0, kPiecesPerSet);
    // A complete set is still offered (for the base price); a creature of which nothing is found yet
    // has nothing to complete.
    if (exploration->IsLifeformDiscovered(displayedKohatora) || missing == kPiecesPerSet) {
        gameObject().SetActive(false);
        return;
    }
    // With one piece missing, two count as found and the price is 50 * 1 + 50 = 100. With none
    // missing it is 50.
    discoveredPiecesCount = collectedSpecimens = kPiecesPerSet - missing;
    unlockPrice = std::max(0, kPricePerPiece * missing + kPricePerPiece);
    buttonTween = engine::Tween::Scale(transform(), 1.0f, 0.3f)
                      .From(engine::Vector3{0.8f, 0.8f, 0.8f})
                      .SetEase(engine::Ease::OutElastic)
                      .SetUpdate(true)
                      .SetTarget(this)
                      .OnComplete([this] {
                          engine::SceneObject* t = tab.Get();
                          if (!t) return;
                          tabTween = engine::Tween::LocalMoveY(t->transform, tabStartPos.y, 0.15f)
                                         .SetEase(engine::Ease::OutExpo)
                                         .SetUpdate(true)
                                         .SetTarget(this)
                                         .OnComplete([this] { PopNextDot(); });
                      });
}

// Shows one dot and calls itself again when that dot's tween completes. It ends once every found
// piece has its dot or the dots run out.
void KohatoraUnlockButton::PopNextDot() {
    if (currentDotIndex >= collectedSpecimens || currentDotIndex >= static_cast<int>(tabDots.size())) return;
    if (engine::UISprite* dot = tabDots[static_cast<size_t>(currentDotIndex)].Get()) {
        dot->SetEnabled(true);
        dotTween = engine::Tween::Scale(dot->transform(), 1.0f, 0.3f)
                       .From(engine::Vector3{0.1f, 0.1f, 0.1f})
                       .SetEase(engine::Ease::OutElastic)
                       .SetUpdate(true)
                       .SetTarget(this)
                       .OnComplete([this] { PopNextDot(); });
    }
    // The countdown lands on unlockPrice at the last dot: two found pieces show 150, then 100, and
    // three show 150, 100, 50.
    tempPrice = kFirstDotPrice - kPricePerPiece * currentDotIndex;
    SetPriceText(tempPrice);
    if (engine::UILabel* label = priceLabel.Get())
        priceTween = engine::Tween::Scale(label->transform(), 1.0f, 0.3f)
                         .From(engine::Vector3{1.05f, 1.05f, 1.05f})
                         .SetEase(engine::Ease::OutCubic)
                         .SetUpdate(true)
                         .SetTarget(this);
    // The index advances after the tweens are set up, so the completion callback finds the next
    // dot.
    ++currentDotIndex;
}

void KohatoraUnlockButton::OnClick() {
    // A count of zero means there is nothing to sell, either before an offer or after a purchase.
    if (discoveredPiecesCount <= 0 || Wallet::Stars() < unlockPrice) return;
    ExplorationManager* exploration = explorationManager.Get();
    if (!exploration) return;
    // The stars go first: the creature is unlocked only once they are paid.
    if (!Wallet::ConsumeStars(unlockPrice)) {
        engine::Log::Warningf("KohatoraUnlockButton: {0} stars could not be taken; {1} stays locked.",
                              unlockPrice, displayedKohatora);
        return;
    }
    exploration->KohatoraUnlock(displayedKohatora, true);
    UserInterfaceController::PlaySound("Birth");
    // Clearing the count makes a further click return at the first check, so the creature is not
    // paid for twice.
    discoveredPiecesCount = 0;
    gameObject().SetActive(false);
}
