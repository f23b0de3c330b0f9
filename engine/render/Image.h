#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// CPU-side pixels, 8 bits per channel, rows top to bottom (the order of SDL and PNG files), straight
// (not premultiplied) alpha when there are 4 channels.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;  // 3 = RGB, 4 = RGBA
    std::vector<uint8_t> pixels;

    void Resize(int w, int h, int ch) {
        width = w;
        height = h;
        channels = ch;
        pixels.assign(static_cast<size_t>(w) * h * ch, 0);
    }
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
    const uint8_t* Pixel(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
    }

    // PNG through stb_image_write; false (and a logged error) when the file cannot be written.
    bool WritePng(const std::string& path) const;
    std::vector<uint8_t> EncodePng() const;
};

}  // namespace engine
