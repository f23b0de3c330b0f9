#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's languages. Member names are also the names of the text resources ("Localization/French")
// and of the UI toolkit's localisation columns.
enum class AppLanguage : int32_t {
    English = 0,
    French = 1,
    Spanish = 2,
    Italian = 3,
    Portuguese = 4,
    German = 5,
    Russian = 6,
    Chinese = 7,
    Japanese = 8,
    Korean = 9,
};

struct AppLanguageNames {
    static constexpr int Count = 10;
    static const std::array<std::string, Count>& All();
    static const std::string& NameOf(AppLanguage language);
    // A member name, ignoring case. Numbers and other names are not languages.
    static std::optional<AppLanguage> Parse(std::string_view name);
    // The game language for a system language (an English language name, or an ISO 639-1 code as the
    // desktop reports it); anything outside the table is English.
    static AppLanguage FromSystemLanguage(std::string_view systemLanguage);
};
