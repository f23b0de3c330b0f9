#include "TestComponents.h"

ENGINE_REGISTER_COMPONENT(coretest::Recorder)
