#include "engine/services/ShareSheet.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace engine {

ShareSheet& ShareSheet::Get() {
    return World::Get().System<ShareSheet>();
}

void ShareSheet::Share(const fs::path& file, const std::string& subject, const std::string& text,
                       Answer answer) {
    pending_.push_back({file, subject, text, std::move(answer), std::move(failNext_)});
    failNext_.clear();
}

void ShareSheet::EarlyUpdate() {
    if (pending_.empty()) return;
    // Answers may share again; those wait for the next frame.
    std::vector<Request> due;
    due.swap(pending_);
    for (const Request& r : due) {
        std::string error = r.failure;
        bool shared = error.empty() && Deliver(r, error);
        if (!shared) Log::Warning("Share sheet: nothing shared (" + error + ")");
        if (r.answer) r.answer(shared, shared ? std::string() : error);
    }
}

bool ShareSheet::Deliver(const Request& r, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(r.file, ec)) return error = "no file " + r.file.string(), false;
    fs::path folder = fs::path(Application::persistentDataPath()) / kFolderName;
    fs::create_directories(folder, ec);
    if (ec) return error = "cannot make " + folder.string() + ": " + ec.message(), false;
    // A new name for every share, so that earlier ones stay.
    fs::path copy;
    for (int n = 1; n < 100000; ++n) {
        copy = folder / (r.file.stem().string() + "-" + std::to_string(n) + r.file.extension().string());
        if (!fs::exists(copy, ec)) break;
    }
    fs::copy_file(r.file, copy, fs::copy_options::none, ec);
    if (ec) return error = "cannot copy to " + copy.string() + ": " + ec.message(), false;
    lastShared_ = copy;
    if (!Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(r.text.c_str());
    Log::Info("Share sheet: \"" + r.subject + "\" shared as " + copy.string() + " with the text: " + r.text);
    return true;
}

}  // namespace engine
