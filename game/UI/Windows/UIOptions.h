#pragma once

class UserInterfaceController;

// The options window of the controller: the music and sound sliders, which store their volume in the
// preferences and apply it to the audio categories, and the sign-in controls.
class UIOptions {
public:
    // Below this a volume counts as muted (the analytics hear of each change of that state).
    static constexpr float kMuteThreshold = 0.05f;

    explicit UIOptions(UserInterfaceController& owner) : ui_(owner) {}

    // Binds the sliders and applies the stored volumes to the categories and the sliders.
    void Init();
    void SetMusicVolume();
    void SetSFXVolume();
    // The sign-in controls follow the services' state.
    void ShowSignedIn(bool signedIn);

private:
    void SetVolume(float value, const char* key, const char* category, bool& muted, const char* mutedEvent,
                   const char* unmutedEvent);

    UserInterfaceController& ui_;
};
