#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A key-press capture tool: each press of `key` writes the next numbered PNG of the screen
// (`outputDestination` + name + "_" + number + ".png") into the data folder.
class Screenshot : public engine::Component {
public:
    std::string key = "F12";
    std::string outputDestination;
    int resolutionFactor = 1;
    std::string optionalFileName;
    bool transparency = false;

    // The file the next capture writes, relative to the data folder.
    std::string NextFileName() const;
    // Writes the capture now; false (logged) when the picture or its path is refused.
    bool Capture();
    // The debug button's form.
    void TakeCapture() { Capture(); }

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Screenshot>& t);

private:
    std::string fileName;
    int screenshotNbr = 0;
    int32_t keycode_ = 0;
};
