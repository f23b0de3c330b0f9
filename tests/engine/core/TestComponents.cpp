/*
 * Registers Recorder so that scene JSON can name it.
 */
#include "TestComponents.h"
#include "tests/support/TestTypes.h"

TEST_COMPONENTS(coretest::Recorder);
