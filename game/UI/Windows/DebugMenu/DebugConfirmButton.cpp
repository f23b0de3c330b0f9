/*
 * Guards a message behind two taps: the first stamps the time and changes the caption, the second
 * sends the message. Update withdraws the question once the time has run out.
 */
#include "game/UI/Windows/DebugMenu/DebugConfirmButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/UI/Windows/DebugMenu/DebugMenuGate.h"

namespace Deeplume::UI {

void DebugConfirmButton::Reflect(engine::TypeBuilder<DebugConfirmButton>& t) {
    t.Field("target", &DebugConfirmButton::target)
        .Field("message", &DebugConfirmButton::message)
        .Field("label", &DebugConfirmButton::label)
        .Field("confirmSeconds", &DebugConfirmButton::confirmSeconds, 0.5, 60.0);
}

void DebugConfirmButton::Awake() {
    // The original caption is kept before a tap can replace it, so it can be put back later.
    if (label) caption_ = label->text();
    if (auto* button = GetComponent<engine::UIButton>()) {
        engine::Ref<DebugConfirmButton> self(this);
        button->onClick.Add([self](engine::UIButton&) {
            if (self) self->Tap();
        });
    }
}

bool DebugConfirmButton::AwaitingConfirmation() const {
    // A negative askedAt_ means nothing was asked. Asked at 10.0 with 3 seconds allowed, the
    // answer still counts at exactly 13.0.
    return askedAt_ >= 0.0 && engine::Time::realtimeSinceStartup() - askedAt_ <= confirmSeconds;
}

void DebugConfirmButton::SetCaption(const std::string& text) {
    if (label) label->SetText(text);
}

bool DebugConfirmButton::Tap() {
    // Checked on both taps, so switching debug off in between also stops the action.
    if (!DebugMenuGate::DebugSwitchOn()) {
        engine::Log::Warning("DebugConfirmButton: '" + message + "' needs the debug switch; refused.");
        return false;
    }
    if (!AwaitingConfirmation()) {
        askedAt_ = engine::Time::realtimeSinceStartup();
        SetCaption("Tap again to confirm");
        return false;
    }
    // Cleared before the message goes out, so the next tap asks again.
    askedAt_ = -1.0;
    SetCaption(caption_);
    if (!target) return false;
    return target->SendMessage(message);
}

void DebugConfirmButton::Update() {
    if (askedAt_ >= 0.0 && !AwaitingConfirmation()) {
        askedAt_ = -1.0;
        SetCaption(caption_);
    }
}

}  // namespace Deeplume::UI
