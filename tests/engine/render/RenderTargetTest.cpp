#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

using namespace engine;

// Without a display SDL falls back to a driver that shows nothing. No window is made there, so that the
// executable asks for --headless instead of running a game nobody can see.
TEST(RenderTarget, NoWindowWhereNothingCanBeShown) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_VIDEODRIVER", driver, 1);
        LogCapture log;
        EXPECT_EQ(RenderTarget::CreateWindow({}), nullptr);
        EXPECT_TRUE(log.Contains("no display is available"));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video is shut again";
    }
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
