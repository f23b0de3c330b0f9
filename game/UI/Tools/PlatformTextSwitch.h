#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UILabel;
}

// Puts the text of the platform the game is built for (Android) into `targetLabel` at start.
class PlatformTextSwitch : public engine::Component {
public:
    engine::Ref<engine::UILabel> targetLabel;
    std::string iosText;
    std::string androidText;
    std::string amazonText;

    void Start() override;
    static void Reflect(engine::TypeBuilder<PlatformTextSwitch>& t);
};
