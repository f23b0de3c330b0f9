/*
 * Checks how a version text becomes one integer, by a table of texts and then through the
 * application's own version.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tovek/Utilities/AppVersionConverter.h"

using Tovek::Tools::AppVersionConverter;

TEST(AppVersionConverter, ReadsTheVersionDigitsAsOneInteger) {
    struct Case {
        const char* version;
        std::optional<int> expected;
    };
    // Digits are joined without padding, whatever stands between them: "v1.3.0-rc2" gives 1, 3, 0,
    // 2 and so 1302. Size therefore does not follow release order: "2.0" gives 20, below the 100
    // of "1.0.0".
    const Case cases[] = {
        {"1.2.3", 123},
        {"1.10.0", 1100},
        {"1.0.0", 100},
        {"1.2.0", 120},
        {"2.0", 20},
        {"v1.3.0-rc2", 1302},
        {"", std::nullopt},
        {"beta", std::nullopt},
        {"2147483647", INT_MAX},
        {"2.147.483.648", std::nullopt},  // beyond int: refused rather than wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppVersionConverter::VersionAsInt(c.version), c.expected) << c.version;
}

TEST(AppVersionConverter, UnreadableApplicationVersionGivesZeroAndAnError) {
    // The version is shared by the whole process, so it is put back at the end for later tests.
    const std::string saved = engine::Application::version();
    engine::Application::SetVersion("1.4.2");
    EXPECT_EQ(AppVersionConverter::AppVersionAsInt(), 142);
    {
        engine::LogCapture log;
        engine::Application::SetVersion("dev");
        EXPECT_EQ(AppVersionConverter::AppVersionAsInt(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("AppVersionConverter"));
    }
    engine::Application::SetVersion(saved);
}
