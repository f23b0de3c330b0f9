#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

// Moves its object to `targetPos` and back for ever, in-out cubic: a looping move for test scenes.
class TestTween : public engine::Component {
public:
    engine::Vector3 targetPos;
    float duration = 1.0f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<TestTween>& t);
};
