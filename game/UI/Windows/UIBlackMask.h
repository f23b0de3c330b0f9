#pragma once
#include "engine/tween/Tween.h"

class UserInterfaceController;

// The full-screen black sprite behind windows and over scene transitions. Its fades run in real time
// (the game is paused under most windows); a new fade replaces the running one.
class UIBlackMask {
public:
    explicit UIBlackMask(UserInterfaceController& owner) : ui_(owner) {}

    // Dims the screen to 0.8 (on) or clears it (off) in 0.5 s. On acts only below alpha 0.1 and off
    // only above 0.7, so that a window opened over another does not fade the mask twice.
    void Toggle(bool activate);
    // Black (alpha 0 to 1) in `duration` seconds after `delay` seconds.
    void ToBlack(float duration, float delay);
    // From black to clear in 0.3 s; the mask object stays shown at alpha 0. The running fade is
    // forgotten, not stopped.
    void ToTransparent();
    // From 0.8 to 1 in 0.5 s, then `done`: the fade before a reset.
    void FadeToFullBlack(std::function<void()> done);
    void SetOpacity(float opacity);
    float Opacity() const;
    void Disable();

private:
    void Show();
    void Stop();

    UserInterfaceController& ui_;
    engine::Tween blackMaskTween;
};
