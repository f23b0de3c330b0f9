/*
 * Passes each event straight to the single current listener, or drops it when none is set.
 */
#include "game/Services/Analytics/AnalyticsToolkit.h"

namespace {
// Built on first use, so calls during static initialisation find it ready.
AnalyticsToolkit::Listener& CurrentListener() {
    static AnalyticsToolkit::Listener listener;
    return listener;
}
}  // namespace

void AnalyticsToolkit::AnalyticsCustomEvent(std::string_view eventName, const Params& params) {
    if (const Listener& listener = CurrentListener()) listener(eventName, params);
}

void AnalyticsToolkit::SetListener(Listener listener) {
    CurrentListener() = std::move(listener);
}
