#pragma once
// A test file's own component types: `TEST_COMPONENTS(Runner, Pinger)` at file scope registers them when
// the tests start, after the modules' types (tests/support/TestMain.cpp), as the game registers its own.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

namespace testsupport {
template <typename... T>
class TestTypes : public ::testing::Environment {
public:
    void SetUp() override { (engine::RegisterComponent<T>(), ...); }
};
}  // namespace testsupport

#define TEST_TYPES_CONCAT_INNER(a, b) a##b
#define TEST_TYPES_CONCAT(a, b) TEST_TYPES_CONCAT_INNER(a, b)
#define TEST_COMPONENTS(...)                                                                        \
    [[maybe_unused]] static ::testing::Environment* const TEST_TYPES_CONCAT(testTypes_, __LINE__) = \
        ::testing::AddGlobalTestEnvironment(new ::testsupport::TestTypes<__VA_ARGS__>)
