#pragma once
#include "engine/core/Component.h"

// Marks a sticky surface. It reacts to nothing itself: whatever sticks to it looks for the marker.
class Sticky : public engine::Component {};
