/*
 * Maps relative content names to files on disk and reads them as text or JSON. ReadJson goes
 * through ReadText, and both ReadText and Exists go through Resolve, which decides what is allowed
 * and which of the two roots serves it. The roots in use sit in state held by the engine context
 * and copied from process-wide defaults when that state is created.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/EngineContext.h"
#include "engine/core/JsonText.h"

namespace engine {

namespace {
// The executable hands in its content folder at start; a relative default serves tools run beside it.
std::filesystem::path& DefaultRoot() {
    // Allocated once and not deleted, so the path stays usable even while other statics are being
    // destroyed at exit.
    static std::filesystem::path* root = new std::filesystem::path("content");
    return *root;
}
// Content made at build time lives in a folder of its own; none until the executable hands one in.
std::filesystem::path& DefaultGenerated() {
    static std::filesystem::path* root = new std::filesystem::path();
    return *root;
}
struct ResourcesState {
    std::filesystem::path root = DefaultRoot();
    std::filesystem::path generated = DefaultGenerated();
};
std::filesystem::path& Root() {
    return EngineContext::Get<ResourcesState>().root;
}
std::filesystem::path& Generated() {
    return EngineContext::Get<ResourcesState>().generated;
}
}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}
void Resources::SetDefaultContentRoot(std::filesystem::path root) {
    // Both are set because a ResourcesState that already exists took its copy of the default
    // earlier and would not see the change.
    DefaultRoot() = root;
    Root() = std::move(root);
}
const std::filesystem::path& Resources::ContentRoot() {
    return Root();
}
void Resources::SetGeneratedRoot(std::filesystem::path root) {
    Generated() = std::move(root);
}
void Resources::SetDefaultGeneratedRoot(std::filesystem::path root) {
    DefaultGenerated() = root;
    Generated() = std::move(root);
}
const std::filesystem::path& Resources::GeneratedRoot() {
    return Generated();
}

std::filesystem::path Resources::Resolve(std::string_view relative) {
    if (relative.empty()) return {};
    std::filesystem::path rel(relative);
    // On Windows "C:x" and "\x" are not absolute, yet joining either to the root would drop part
    // of it, hence the two extra tests.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    std::filesystem::path main = Root() / rel;
    if (Generated().empty()) return main;
    std::error_code ec;
    if (std::filesystem::exists(main, ec)) return main;
    std::filesystem::path generated = Generated() / rel;
    // When neither file exists the content path is returned, so that is the one an open error
    // names.
    return std::filesystem::exists(generated, ec) ? generated : main;
}

bool Resources::Exists(std::string_view relative) {
    auto p = Resolve(relative);
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

bool Resources::ReadText(std::string_view relative, std::string& out, std::string* error) {
    auto p = Resolve(relative);
    if (p.empty()) {
        if (error) *error = "path not allowed: '" + std::string(relative) + "'";
        return false;
    }
    std::ifstream f(p, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open " + p.string();
        return false;
    }
    std::ostringstream s;
    // An empty file inserts nothing and sets the fail bit of s, but str() is still empty and the
    // read counts as a success.
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool Resources::ReadJson(std::string_view relative, nlohmann::json& out, std::string* error) {
    std::string text;
    if (!ReadText(relative, text, error)) return false;
    std::string why;
    if (!JsonText::Parse(text, out, why)) {
        if (error) *error = "content/" + std::string(relative) + ": " + why;
        return false;
    }
    return true;
}

}  // namespace engine
