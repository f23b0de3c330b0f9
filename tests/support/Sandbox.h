#pragma once
// The one fixture of tests that touch the engine's process-wide state or the file system: each test starts
// from a fresh engine context (content folder, random seed, shader globals, caches, the services
// stand-in as at start-up) with an empty data folder of its own, `dir`, where the preferences are open
// and the application keeps its files. A test that needs content of its own calls UseOwnContent().
// The sandbox is made before the fixture's members and undone after them (in its constructor and
// destructor), so a World held by the fixture lives inside it; derived fixtures keep SetUp and TearDown
// to themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testsupport {

class Sandbox : public ::testing::Test {
protected:
    Sandbox();
    ~Sandbox() override;

    // Makes ContentDir() the content root: a folder of the test's own that sees the named folders and
    // files of the real content (linked) and whatever the test writes with WriteContent(), and nothing
    // generated at build time.
    void UseOwnContent(std::initializer_list<std::string_view> linked = {});
    // Links each file of a real content folder on its own, so that the test can add files beside them.
    void LinkContentFiles(std::string_view folder);
    void WriteContent(const std::filesystem::path& relative, std::string_view text) const;
    std::filesystem::path ContentDir() const { return root_ / "content"; }
    static std::filesystem::path RealContent();

    std::filesystem::path dir;  // the data folder

private:
    std::filesystem::path root_;
    std::string oldDataPath_;
};

}  // namespace testsupport
