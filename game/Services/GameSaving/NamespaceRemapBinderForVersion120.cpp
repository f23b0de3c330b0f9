/*
 * Rewrites the 1.2.0 namespace inside a stored class name to the current one and lets the shared
 * Resolve find the record class. The outcome is logged, and an unresolved name gives an empty
 * result.
 */
#include "game/Services/GameSaving/NamespaceRemapBinderForVersion120.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

std::optional<RecordClass> NamespaceRemapBinderForVersion120::BindToType(std::string_view library,
                                                                         std::string_view className) {
    engine::Log::Info("[1.2.0 Binder] Incoming assembly: " + std::string(library) +
                      " | type: " + std::string(className));
    if (className.empty()) return std::nullopt;
    std::string name(className);
    const std::string from = "Deeplume.GameSaving", to = "Deeplume.Services.GameSaving";
    // Replaces each occurrence, since a composite type name can contain the namespace more than
    // once. The search resumes after the inserted text, so that text is not scanned again.
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    std::optional<RecordClass> resolved = Resolve(name);
    engine::Log::Info(engine::Format("[1.2.0 Binder] RemappedFullName: {0}. AssemblyName: {1}. Resolved: {2}",
                                     name, library, resolved ? CanonicalName(name) : std::string("null")));
    if (!resolved)
        engine::Log::Warning("[1.2.0 Binder] Failed to resolve '" + std::string(className) + "' from '" +
                             std::string(library) + "'.");
    return resolved;
}

}  // namespace Deeplume::Services::GameSaving
