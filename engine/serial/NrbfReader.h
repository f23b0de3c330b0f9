#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/NrbfDocument.h"

namespace engine {

// Reads a stream of the record serialisation format published as [MS-NRBF] into a document. Only data
// records are read (no remoting calls); arrays are one-dimensional. Built for input from outside: every
// length is checked against what is left of the stream and against fixed caps, nesting is bounded,
// references must name objects the stream defines, and every class name, whether of a record or of a
// member's declared type, must be accepted by `acceptClass` (given the library name, empty for system
// classes, and the class name) or the whole stream is refused. Nothing is ever looked up by name.
class NrbfReader {
public:
    using ClassFilter = std::function<bool(std::string_view library, std::string_view className)>;

    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr size_t kMaxObjects = 100000;
    static constexpr size_t kMaxMembers = 256;
    static constexpr int kMaxDepth = 64;

    static std::optional<NrbfDocument> Read(std::string_view bytes, const ClassFilter& acceptClass,
                                            std::string* error = nullptr);
};

}  // namespace engine
