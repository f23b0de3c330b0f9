#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

// Moves its object so that the widgets under it are centred on where it stands, plus `offset`, on the
// chosen axes: once at start, or at every enable.
class DynamicCenter : public engine::Component {
public:
    enum class CenterEvent { Started = 0, Enabled = 1 };

    bool horizontal = true;
    bool vertical = false;
    engine::Vector2 offset;
    CenterEvent centerEvent = CenterEvent::Started;

    void CenterWidget();

    void Start() override;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<DynamicCenter>& t);
};
