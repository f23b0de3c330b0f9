#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Files of the content folder. Paths are relative to it and never leave it: an absolute path or one
// with ".." is refused, so no outside input can make the game read elsewhere.
class Resources {
public:
    static void SetContentRoot(std::filesystem::path root);
    // The folder the content root starts at, and goes back to when the engine context is reset.
    static void SetDefaultContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    // Content made at build time by the tools (the chunk scenes) lives in a second folder, searched
    // after the content root; empty for none. The default is what a context reset returns to.
    static void SetGeneratedRoot(std::filesystem::path root);
    static void SetDefaultGeneratedRoot(std::filesystem::path root);
    static const std::filesystem::path& GeneratedRoot();
    // Empty when the relative path is not allowed.
    static std::filesystem::path Resolve(std::string_view relative);
    static bool Exists(std::string_view relative);
    static bool ReadText(std::string_view relative, std::string& out, std::string* error = nullptr);
    static bool ReadJson(std::string_view relative, nlohmann::json& out, std::string* error = nullptr);
};

}  // namespace engine
