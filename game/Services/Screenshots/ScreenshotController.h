#pragma once
#include "engine/core/Component.h"

// The death picture's capture and watermark, on the hub's object. The hub hands it to the player and
// the creatures through `screenshotController`; the capture itself comes with its own work, so for now
// it is only what those references point at.
class ScreenshotController : public engine::Component {};
