#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
class PerformanceMonitor;
namespace engine {
class SceneObject;
class UILabel;
}  // namespace engine

// The monitoring overlay: one label with the frame rate, the memory size, the difficulty and the chunk
// names, refreshed while the monitoring output ("OM") is on. Whether it shows is decided when it starts.
class MonitorOutput : public engine::Component {
public:
    engine::Ref<engine::UILabel> outputLabel;
    float refreshRate = 1.0f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<MonitorOutput>& t);

private:
    engine::Routine OutputMonitoring();

    engine::Ref<engine::SceneObject> GManagerGO;
    engine::Ref<GameManager> GManager;
    engine::Ref<PerformanceMonitor> performanceMonitor;
};
