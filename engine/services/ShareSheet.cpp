/*
 * Queues share requests and carries them out at the next early update. Share() only stores a
 * request; EarlyUpdate() takes the whole queue, lets Deliver() copy each file and then calls the
 * answer with the outcome. A forced failure travels inside its request, so it hits the share made
 * after FailNext() and skips Deliver() entirely.
 */
#include "engine/services/ShareSheet.h"

#include <SDL.h>

#include <map>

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
    // A moved-from string may still hold text; clearing it keeps the failure to this one share.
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
    // Each share is numbered after the newest one kept, and only the newest kKeptShares stay: the copies
    // are what a phone's sheet would have handed on, not an archive to grow without end.
    const std::string prefix = r.file.stem().string() + "-", ext = r.file.extension().string();
    std::map<long, fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // The strict length test leaves at least one character between prefix and extension, so
        // the two cannot overlap. For shot.png, the name shot-12.png yields the digits 12.
        if (name.size() <= prefix.size() + ext.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
        // At most nine digits keep stol within even a 32-bit long.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        kept.emplace(std::stol(digits), e.path());
    }
    // The map sorts by number, so with 3 and 7 kept the next is 8; gaps are not refilled.
    const long number = kept.empty() ? 1 : kept.rbegin()->first + 1;
    fs::path copy = folder / (prefix + std::to_string(number) + ext);
    fs::copy_file(r.file, copy, fs::copy_options::none, ec);
    if (ec) return error = "cannot copy to " + copy.string() + ": " + ec.message(), false;
    lastShared_ = copy;
    // The new copy is not in the map, so 19 old ones stay beside it. Trimming after the copy means
    // a failed copy removes nothing.
    while (kept.size() >= kKeptShares) {
        fs::remove(kept.begin()->second, ec);
        kept.erase(kept.begin());
    }
    if (!Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(r.text.c_str());
    Log::Info("Share sheet: \"" + r.subject + "\" shared as " + copy.string() + " with the text: " + r.text);
    return true;
}

}  // namespace engine
