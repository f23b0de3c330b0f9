// The one entry of every test program: it starts as the game does, with the content folder handed in and
// the types of the modules the program tests registered, before any test runs. TEST_TYPES names the
// highest module linked (0 engine, 1 tovek, 2 game).
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Resources.h"
#if TEST_TYPES >= 1
#include "tovek/TovekTypes.h"
#endif
#if TEST_TYPES >= 2
#include "game/GameIdentity.h"
#include "game/GameTypes.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Resources::SetDefaultContentRoot(DEEPLUME_CONTENT_DIR);
    engine::Resources::SetDefaultGeneratedRoot(DEEPLUME_GENERATED_CONTENT_DIR);
    engine::RegisterEngineTypes();
#if TEST_TYPES >= 1
    Tovek::RegisterTovekTypes();
#endif
#if TEST_TYPES >= 2
    RegisterGameTypes();
    GameIdentity::ApplyToApplication();
#endif
    return RUN_ALL_TESTS();
}
