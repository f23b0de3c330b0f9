/*
 * Hands the framework's component classes to the engine's type registry one by one; a new
 * component joins by adding its header and a line in the function.
 */
#include "tovek/TovekTypes.h"

#include "engine/core/TypeRegistry.h"
#include "tovek/Debugging/EngineLogRecorder.h"
#include "tovek/Events/EventInvoker.h"
#include "tovek/Events/EventManager.h"
#include "tovek/Events/EventMessenger.h"
#include "tovek/Events/GenericEventManager.h"
#include "tovek/Events/StringEventManager.h"
#include "tovek/UI/FitInSafeArea.h"
#include "tovek/UI/SafeAreaLayout.h"
#include "tovek/Utilities/ObjectFitInCameraView.h"

namespace Tovek {

void RegisterTovekTypes() {
    engine::RegisterComponent<Debugging::EngineLogRecorder>();
    // The leading :: is needed because this class, like GenericEventManager below, is declared at
    // global scope rather than in Tovek::Events.
    engine::RegisterComponent<::EventInvoker>();
    engine::RegisterComponent<Events::EventManager>();
    engine::RegisterComponent<Events::EventMessenger>();
    engine::RegisterComponent<::GenericEventManager>();
    engine::RegisterComponent<Events::StringEventManager>();
    engine::RegisterComponent<UI::FitInSafeArea>();
    engine::RegisterComponent<UI::SafeAreaLayout>();
    engine::RegisterComponent<Tools::ObjectFitInCameraView>();
}

}  // namespace Tovek
