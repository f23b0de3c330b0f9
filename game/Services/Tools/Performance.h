#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// The start-up frame-rate check: three short samples, their average logged and a low-performance flag
// ("LP", below 40 frames per second) stored. It runs at every start.
class Performance : public engine::Component {
public:
    static constexpr const char* LowPerformanceKey = "LP";
    static constexpr int LowPerformanceBelow = 40;

    std::array<int, 3> fpsResults{};
    int averageFPS = 0;

    void Start() override;

    static void Reflect(engine::TypeBuilder<Performance>& t);

private:
    engine::Routine CheckPerformance();
};
