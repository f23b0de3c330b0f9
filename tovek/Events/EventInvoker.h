#pragma once
#include "engine/core/Component.h"

// An empty component of the framework; scenes may carry it.
class EventInvoker : public engine::Component {};
