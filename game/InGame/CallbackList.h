#pragma once
#include "engine/core/CallbackList.h"

// The hub's run events (`GameManager::GameEvent`, `OnNewGame`) are parameterless callback lists.
using CallbackList = engine::CallbackList<>;
