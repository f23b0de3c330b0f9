#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
class UIButton;
class UILabel;
}  // namespace engine

namespace Deeplume::UI {

// A debug button for an action that deletes or overwrites saved data: it acts only while the debug
// switch is on, and only on a second tap within `confirmSeconds` (real time) of the first, which asks
// for it on `label`. The action is the message `message` sent to `target`.
class DebugConfirmButton : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    std::string message;
    engine::Ref<engine::UILabel> label;
    float confirmSeconds = 3.0f;

    bool AwaitingConfirmation() const;
    // What a tap does: asks, or acts when asked already. False when refused or only asked.
    bool Tap();

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DebugConfirmButton>& t);

private:
    void SetCaption(const std::string& text);

    std::string caption_;
    double askedAt_ = -1.0;
};

}  // namespace Deeplume::UI
