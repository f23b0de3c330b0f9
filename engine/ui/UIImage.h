#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// CPU pixels that the UI draws from (an atlas page, a label's rendered text). The renderer keeps one
// texture per image and uploads again only when `version` changes, so an unchanged label costs nothing.
struct UIImage {
    UIImage() : id(NextId()) {}
    UIImage(const UIImage&) = delete;
    UIImage& operator=(const UIImage&) = delete;

    const uint64_t id;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha
    bool linearFilter = true;

    void Touch() { ++version; }
    bool empty() const { return width <= 0 || height <= 0; }

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

}  // namespace engine
