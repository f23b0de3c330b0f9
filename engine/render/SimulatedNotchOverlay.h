#pragma once

namespace engine {

class Graphics;

// Draws the simulated notch and rounded corners (Screen::SetSimulatedNotch) in black over a finished
// frame, as the phone's glass would hide them, so that a desktop window or a capture shows what lies
// under them. Draws nothing while the simulation is off.
class SimulatedNotchOverlay {
public:
    static void Draw(Graphics& g);
    // Drawn after every other overlay, the UI among them.
    static constexpr int Order = 1000000;
};

}  // namespace engine
