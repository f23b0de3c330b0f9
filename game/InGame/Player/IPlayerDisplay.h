#pragma once
#include <string>

// What the player asks of the in-game display beyond its own life-bar sprites: the black mask and the
// elements a tutorial checkpoint hides when the jellyfish is put back there. The window controller (or
// any component on the hub's object) provides it by deriving from this; without one the requests are
// dropped, and the run plays on without the display.
class IPlayerDisplay {
public:
    virtual ~IPlayerDisplay() = default;

    virtual void BlackMaskToBlack() = 0;
    virtual void BlackMaskToTransparent() = 0;
    virtual void HideEnergyBar() = 0;
    virtual void HideScoreLabel() = 0;
    virtual void HideStarButton() = 0;
    // The star button's label, already formatted ("007").
    virtual void ShowStarBalance(const std::string& text) = 0;
};
