/*
 * Loads the stored volumes into the audio categories and sliders, then writes each slider change
 * back to both the preferences and the audio. The two slider handlers share SetVolume, which also
 * tracks the muted flags held by the controller. ShowSignedIn switches the sign-in controls
 * separately.
 */
#include "game/UI/Windows/UIOptions.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UISlider.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/UI/Windows/UIShow.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr const char* kMusic = "Music";
constexpr const char* kSfx = "SFX";

}  // namespace

void UIOptions::Init() {
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    float music = engine::PlayerPrefs::GetFloat(SaveKey::MusicVolume, 0.0f);
    float sfx = engine::PlayerPrefs::GetFloat(SaveKey::SfxVolume, 0.0f);
    audio.SetCategoryVolume(kMusic, music);
    audio.SetCategoryVolume(kSfx, sfx);
    if (engine::UISlider* slider = ui_.musicSlider.Get()) {
        // The slider gets its value before the handler is attached, so loading cannot write the
        // preference back or send a mute event. A second Init would attach the handlers twice.
        slider->SetValue(music, false);
        slider->onChange.Add([this](engine::UISlider&) { SetMusicVolume(); });
    }
    if (engine::UISlider* slider = ui_.sfxSlider.Get()) {
        slider->SetValue(sfx, false);
        slider->onChange.Add([this](engine::UISlider&) { SetSFXVolume(); });
    }
}

void UIOptions::SetMusicVolume() {
    if (engine::UISlider* slider = ui_.musicSlider.Get())
        SetVolume(slider->value(), SaveKey::MusicVolume, kMusic, ui_.musicMuted, "musicMuted",
                  "musicUnmuted");
}

void UIOptions::SetSFXVolume() {
    if (engine::UISlider* slider = ui_.sfxSlider.Get())
        SetVolume(slider->value(), SaveKey::SfxVolume, kSfx, ui_.sfxMuted, "sfxMuted", "sfxUnmuted");
}

void UIOptions::SetVolume(float value, const char* key, const char* category, bool& muted,
                          const char* mutedEvent, const char* unmutedEvent) {
    engine::PlayerPrefs::SetFloat(key, value);
    engine::AudioSystem::Get().SetCategoryVolume(category, value);
    // The flag makes each crossing count once: going from 0.30 to 0.04 sends the muted event, 0.02
    // sends nothing more, and exactly 0.05 sends the unmuted one. The volume itself is applied as
    // given, not snapped to zero.
    if (!muted && value < kMuteThreshold) {
        muted = true;
        AnalyticsToolkit::AnalyticsCustomEvent(mutedEvent);
    } else if (muted && value >= kMuteThreshold) {
        muted = false;
        AnalyticsToolkit::AnalyticsCustomEvent(unmutedEvent);
    }
}

void UIOptions::ShowSignedIn(bool signedIn) {
    SetShown(ui_.optionsSignInButton, !signedIn);
    SetShown(ui_.optionsSignIn, !signedIn);
    // The loading indicator goes off in both states, as the outcome of the sign-in is known by
    // now.
    SetShown(ui_.optionsSignInLoadingIndicator, false);
    SetShown(ui_.optionsServiceButtons, signedIn);
}
