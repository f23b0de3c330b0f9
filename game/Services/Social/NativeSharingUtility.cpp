/*
 * Saves a picture to a file in the temporary cache and passes its path to the share sheet. The
 * file is written first and the sheet opens only if that worked. The sheet's answer is logged on
 * failure and then passed on to the caller.
 */
#include "game/Services/Social/NativeSharingUtility.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

void NativeSharingUtility::ShareMedia(const std::string& subject, const std::string& text,
                                      const engine::Image* texture, engine::ShareSheet::Answer answer) {
    // On this return and on a failed write `answer` is not called, so a caller cannot count on
    // hearing back.
    if (!texture || texture->width <= 0 || texture->height <= 0 || engine::Application::isEditor()) return;
    std::string path =
        (std::filesystem::path(engine::Application::temporaryCachePath()) / kFileName).string();
    // A full disk or a read-only cache folder (the write has logged why): the sheet would share a stale
    // or missing picture.
    if (!texture->WritePng(path)) {
        engine::Log::Warning("NativeSharingUtility: nothing is shared without its picture");
        return;
    }
    engine::Log::Info("NativeSharingUtility: Image saved to " + path);
    engine::ShareSheet::Get().Share(
        path, subject, text, [answer = std::move(answer)](bool shared, const std::string& error) {
            if (!shared) engine::Log::Warning("NativeSharingUtility: Failed to share with error: " + error);
            // The callback is optional, and calling an empty std::function would throw.
            if (answer) answer(shared, error);
        });
}

void NativeSharingUtility::SendMail(const std::string&, const std::string&, const std::vector<std::string>&,
                                    const engine::Image*) {}
