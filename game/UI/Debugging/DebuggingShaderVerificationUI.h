#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
class UILabel;
}  // namespace engine

namespace Deeplume::UI::Debugging {

// The viewer of every pooled template: walks the templates of every pool that offers any (in the order
// the pools were made), showing one at a time at the origin, slowly turning, with its pool and name.
// It reads the pools when it starts, so whatever they hold then is shown; a template that cannot be
// spawned is passed over with a warning.
class DebuggingShaderVerificationUI : public engine::Component {
public:
    static constexpr float TurnInterval = 0.03f;
    static constexpr float TurnDegrees = 4.0f;

    engine::Ref<engine::UILabel> currentlyDisplayedLabel;
    // Stops game time while the viewer runs, so that what it shows holds still; ExitTesting restores it.
    bool freezeTime = false;

    void ShowNextTemplate();
    void ShowPreviousTemplate();
    void ExitTesting();

    const std::string& CurrentPool() const { return _currentPoolName; }
    // The current template's name; empty with nothing to show.
    std::string CurrentTemplate() const;
    engine::SceneObject* Displayed() const { return displayed_.Get(); }
    const std::vector<std::string>& PoolNames() const { return _poolNames; }

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DebuggingShaderVerificationUI>& t);

private:
    void Step(int direction);
    bool ShowCurrent();
    void HideCurrent();
    size_t TemplateCount() const;

    std::vector<std::string> _poolNames;
    std::unordered_map<std::string, std::vector<std::string>> _templateNamesByPoolNames;
    std::string _currentPoolName;
    int _currentPoolIndex = 0;
    int _currentTemplateIndex = 0;
    engine::Ref<engine::SceneObject> displayed_;
    double _nextFrame = 0.0;
};

}  // namespace Deeplume::UI::Debugging
