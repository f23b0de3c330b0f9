#pragma once
#include <cstddef>

#include "tovek/Debugging/LogEntry.h"

namespace Tovek::Debugging {

// Equality of recorded messages for the distinct copy. The hash is one constant on purpose: entries
// are few (at most 50) and equality alone decides.
class LogEntryComparer {
public:
    bool operator()(const LogEntry* a, const LogEntry* b) const {
        if (!a || !b) return false;
        return a->LogString == b->LogString && a->StackTrace == b->StackTrace && a->Type == b->Type;
    }
    size_t operator()(const LogEntry*) const { return 0; }
};

}  // namespace Tovek::Debugging
