#pragma once
#include <string_view>

namespace engine {

// Opens a link in the platform's browser or store. Only web and store links are handed on; anything
// else (a file, a script scheme) is refused and logged. Headless runs log the link instead.
class Url {
public:
    static bool Open(std::string_view url);
    static bool IsOpenable(std::string_view url);
};

}  // namespace engine
