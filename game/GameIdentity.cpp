/*
 * Hands the engine the game's identifier and version; when the build defines no DEEPLUME_VERSION,
 * the version is "0".
 */
#include "game/GameIdentity.h"

#include "engine/core/Application.h"

const char* GameIdentity::Version() {
#ifdef DEEPLUME_VERSION
    return DEEPLUME_VERSION;
#else
    return "0";
#endif
}

void GameIdentity::ApplyToApplication() {
    engine::Application::SetIdentifier(kIdentifier);
    engine::Application::SetVersion(Version());
}
