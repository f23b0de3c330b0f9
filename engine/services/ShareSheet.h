#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

// Desktop stand-in for the phone's share sheet: given a file, a subject and a text, it keeps a copy of
// the file in the folder kFolderName of the persistent data folder under a new number (the newest
// kKeptShares stay), puts the text on the clipboard when a window exists, and logs both. Like the platform's
// sheet it answers later, on the main thread at the start of the next frame, never inside the call.
class ShareSheet : public WorldSystem {
public:
    static constexpr const char* kFolderName = "Shared";
    static constexpr size_t kKeptShares = 20;  // the newest copies kept; older ones are removed

    // `error` is empty on success.
    using Answer = std::function<void(bool shared, const std::string& error)>;

    // The current world's sheet (created on first use).
    static ShareSheet& Get();

    void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text,
               Answer answer = {});
    // Tests: the next share fails with this message.
    void FailNext(std::string error) { failNext_ = std::move(error); }
    // Where the last successful share was copied; empty before any.
    const std::filesystem::path& lastShared() const { return lastShared_; }

    void EarlyUpdate() override;

private:
    struct Request {
        std::filesystem::path file;
        std::string subject, text;
        Answer answer;
        std::string failure;
    };
    bool Deliver(const Request& r, std::string& error);

    std::vector<Request> pending_;
    std::string failNext_;
    std::filesystem::path lastShared_;
};

}  // namespace engine
