/*
 * Checks a link's scheme, then logs it in headless runs or hands it to SDL.
 */
#include "engine/services/Url.h"

#include <string>

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

bool Url::IsOpenable(std::string_view url) {
    // The match is case-sensitive and needs text after the scheme, so a bare scheme is refused.
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

bool Url::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warningf("Url: refused to open '{0}' (only web and store links are opened).", url);
        return false;
    }
    if (Application::isHeadless()) {
        Log::Infof("Url: would open {0}", url);
        return true;
    }
    // SDL needs a null-terminated string, which a string_view does not promise.
    std::string link(url);
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Warningf("Url: could not open {0}: {1}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
