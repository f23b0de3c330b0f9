#pragma once
#include <string>

namespace Tovek::Native::iOS {

// One entry of the cloud key-value store; `value` is "null" when the store reported an empty value.
struct CloudKeyValueRecord {
    std::string key;
    std::string value;
};

}  // namespace Tovek::Native::iOS
