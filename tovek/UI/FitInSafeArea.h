#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "tovek/UI/SafeAreaLayout.h"

namespace Tovek::UI {

// Shrinks its object (never past its scene size) so that its widgets, with the margins around them,
// fit inside the safe zone of `safeArea`, each time the zone changes. A zone off the screen's centre (a
// notch at the top, a home bar at the bottom) only holds a shrunk widget when the widget moves with it:
// `centerOnSafeZone` puts the object on the zone's centre, for widgets that nothing else moves.
class FitInSafeArea : public engine::Component {
public:
    engine::Ref<SafeAreaLayout> safeArea;
    bool fitX = true;
    float xMargins = 0.0f;
    bool fitY = true;
    float yMargins = 0.0f;
    bool centerOnSafeZone = false;
    engine::Vector2 widgetInitialBounds;
    bool boundsInitialized = false;

    void InitializeBounds();
    void OnSafeAreaChanged(engine::Rect safeZone, SafeAreaMargins previous, SafeAreaMargins margins);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<FitInSafeArea>& t);
};

}  // namespace Tovek::UI
