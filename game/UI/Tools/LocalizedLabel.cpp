/*
 * Writes a key's text to a label together with the spacing and size for the active language. Awake
 * records the label's own style and looks for the localiser to subscribe to; OnEnable and
 * OnLanguageChanged compare the active language with `_lastLanguage` and call Localize when they
 * differ, while Refresh calls it regardless. The recorded defaults must be read before the first
 * Localize, which overwrites the label's style.
 */
#include "game/UI/Tools/LocalizedLabel.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "game/Services/Localization/Localizer.h"
#include "game/UI/Tools/LocalizeLabelSpacing.h"

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("key", &LocalizedLabel::key).Field("upperCase", &LocalizedLabel::upperCase);
}

void LocalizedLabel::Awake() {
    widget_ = GetComponent<engine::Widget>();
    label_ = GetComponent<engine::UILabel>();
    if (engine::UILabel* label = label_.Get()) {
        _defaultFontSize = label->fontSize();
        _defaultSpacingX = label->spacingX();
        _defaultSpacingY = label->spacingY();
    }
    FindLocalizer();
}

void LocalizedLabel::FindLocalizer() {
    // Stops here once a localiser is held, so repeated enables do not add the handler again.
    if (localizer_) return;
    localizer_ = Localizer::OfHub();
    if (Localizer* localizer = localizer_.Get())
        localizer->onLanguageChanged.Add(this, &LocalizedLabel::OnLanguageChanged);
}

// Unsubscribes so that the localiser is not left calling a destroyed label.
void LocalizedLabel::OnDestroy() {
    if (Localizer* localizer = localizer_.Get())
        localizer->onLanguageChanged.Remove(this, &LocalizedLabel::OnLanguageChanged);
}

void LocalizedLabel::OnEnable() {
    FindLocalizer();  // a label made before the hub finds it when it is shown
    Localizer* localizer = localizer_.Get();
    // With no localiser English is assumed, which selects the default style, and Localize shows
    // the key itself.
    const AppLanguage active = localizer ? localizer->ActiveLanguage() : AppLanguage::English;
    if (_lastLanguage == active) return;
    // Stored before the call because Localize picks its style from it.
    _lastLanguage = active;
    Localize();
}

void LocalizedLabel::OnLanguageChanged() {
    // A hidden label catches up at its next enable.
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    Localizer* localizer = localizer_.Get();
    if (!localizer || _lastLanguage == localizer->ActiveLanguage()) return;
    _lastLanguage = localizer->ActiveLanguage();
    Localize();
}

void LocalizedLabel::Refresh() {
    if (Localizer* localizer = localizer_.Get()) _lastLanguage = localizer->ActiveLanguage();
    Localize();
}

void LocalizedLabel::Localize() {
    engine::UILabel* label = label_.Get();
    if (!label) return;
    switch (_lastLanguage.value_or(AppLanguage::English)) {
        case AppLanguage::Korean:
            label->SetSpacing(5, 0);
            // Scaled from the recorded size and not the current one, so switching back and forth
            // does not shrink the text further: 40 gives 34 every time.
            label->SetFontSize(LocalizeLabelSpacing::ScaleFontSize(_defaultFontSize, 0.85f));
            break;
        case AppLanguage::Japanese:
            label->SetSpacing(0, 0);
            label->SetFontSize(LocalizeLabelSpacing::ScaleFontSize(_defaultFontSize, 0.98f));
            break;
        case AppLanguage::Chinese:
            label->SetSpacing(0, label->spacingY());
            label->SetFontSize(LocalizeLabelSpacing::ScaleFontSize(_defaultFontSize, 0.98f));
            break;
        default:
            label->SetSpacing(_defaultSpacingX, _defaultSpacingY);
            label->SetFontSize(_defaultFontSize);
            break;
    }
    // With an empty key the style above still applies, but the label keeps its text.
    if (key.empty()) return;
    Localizer* localizer = localizer_.Get();
    std::string text = localizer ? localizer->GetLocal(key) : key;
    label->SetText(upperCase ? engine::UIText::ToUpper(text) : text);
}
