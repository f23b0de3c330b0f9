#pragma once
#include <string>

#include "engine/serial/NrbfDocument.h"

namespace engine {

// Writes a document as such a stream: the header, the libraries, then the root and every object it
// reaches, each class's layout written once and referred to after that.
class NrbfWriter {
public:
    static std::string Write(const NrbfDocument& document);
};

}  // namespace engine
