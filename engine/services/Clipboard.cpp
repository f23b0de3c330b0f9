/*
 * Sends text to SDL's clipboard or to a string in the engine context, choosing anew on each call,
 * so text held before the video system starts does not move to the platform.
 */
#include "engine/services/Clipboard.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct HeldText {
    std::string text;
};
bool UsePlatform() {
    return !Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

bool Clipboard::SetText(std::string_view text) {
    if (!UsePlatform()) {
        EngineContext::Get<HeldText>().text = std::string(text);
        return true;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Warningf("Clipboard: the text could not be copied: {0}", SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (!UsePlatform()) return EngineContext::Get<HeldText>().text;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL allocates the returned text, so it is freed after copying.
    SDL_free(text);
    return copy;
}

}  // namespace engine
