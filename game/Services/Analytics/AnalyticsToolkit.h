#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The analytics sink. The game names its events here; nothing is sent anywhere. A listener can be
// set to watch them (tests do).
class AnalyticsToolkit {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Listener = std::function<void(std::string_view eventName, const Params& params)>;

    static void AnalyticsCustomEvent(std::string_view eventName, const Params& params = {});
    static void SetListener(Listener listener);
};
