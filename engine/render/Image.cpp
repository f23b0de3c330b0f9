/*
 * Encodes the image as PNG bytes in memory, and only then opens a file to write them. An empty
 * vector is how the encoder tells the writer that there is nothing usable, so a bad image never
 * creates or truncates a file.
 */
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    // The cast comes first so that the whole product is computed in size_t rather than in int.
    if (empty() || (channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return out;
    // Rows are top to bottom here and in PNG, so no flip.
    stbi_write_png_to_func(AppendBytes, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

bool Image::WritePng(const std::string& path) const {
    std::vector<uint8_t> png = EncodePng();
    if (png.empty()) {
        Log::Error("Image: nothing to encode for " + path);
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("Image: cannot write " + path);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose flushes buffered bytes and can fail itself, so it is called first and runs even after
    // a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) Log::Error("Image: failed writing " + path);
    return ok;
}

}  // namespace engine
