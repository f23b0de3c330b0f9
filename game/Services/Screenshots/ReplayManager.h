#pragma once
#include "engine/core/Component.h"

// An empty component on the hub's object: the replay recorder it stood for is gone.
class ReplayManager : public engine::Component {};
