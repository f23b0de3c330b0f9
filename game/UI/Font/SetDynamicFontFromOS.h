#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UILabel;
}

namespace Deeplume::UI {

// Gives the label on its object the operating system's font that the localiser found, at every
// enable; without one the label keeps its own.
class SetDynamicFontFromOS : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::UILabel> label_;
};

}  // namespace Deeplume::UI
