// The one entry of every test program: the types of the modules the program tests are registered, as the
// game registers them at start-up, before any test runs. TEST_TYPES names the highest module linked.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#if TEST_TYPES >= 1
#include "tovek/TovekTypes.h"
#endif
#if TEST_TYPES >= 2
#include "game/GameTypes.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineTypes();
#if TEST_TYPES >= 1
    Tovek::RegisterTovekTypes();
#endif
#if TEST_TYPES >= 2
    RegisterGameTypes();
#endif
    return RUN_ALL_TESTS();
}
