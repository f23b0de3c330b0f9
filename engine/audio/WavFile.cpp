/*
 * Converts between float samples and 16-bit PCM WAVE files, assembling and parsing the bytes by
 * hand so the result does not depend on the machine's byte order. WriteMono16 puts the samples
 * after a header from Header16 and writes the whole in one go. Read16 loads a file into memory and
 * walks its chunks until it reaches the sound data.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Low byte first, as WAVE files require: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
// The tag must have at least four characters; exactly four are copied, without the closing zero.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}
// Each byte is widened before its shift, so the top one does not run into the sign bit of an int.
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Sound files of the game are seconds long; anything past this is not one of them.
constexpr std::uintmax_t kMaxReadBytes = 64u << 20;
}  // namespace

// Builds the 44 bytes that precede the samples; a frame is one sample for each channel. One second
// of stereo at 44100 has 4-byte frames, so 176400 data bytes and a RIFF size of 176436.
std::vector<uint8_t> WavFile::Header16(int channels, int sampleRate, uint32_t frames) {
    uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> b;
    b.reserve(44);
    PutTag(b, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    Put32(b, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(b, static_cast<uint16_t>(blockAlign));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    return b;
}

bool WavFile::WriteMono16(const std::filesystem::path& file, const std::vector<float>& samples,
                          int sampleRate, std::string& error) {
    if (sampleRate <= 0) return error = "bad sample rate", false;
    std::vector<uint8_t> b = Header16(1, sampleRate, static_cast<uint32_t>(samples.size()));
    b.reserve(b.size() + samples.size() * 2);
    for (float s : samples) {
        // Clamping keeps the conversion within 16 bits, and NaN or infinity becomes silence.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaled by 32767 so that 1.0 fits; -1.0 becomes -32767.
        auto v = static_cast<int16_t>(std::lrint(c * 32767.0f));
        Put16(b, static_cast<uint16_t>(v));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write " + file.string(), false;
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

bool WavFile::Read16(const std::filesystem::path& file, Data& out, std::string& error) {
    // Results of an earlier call are dropped, so a failure does not leave old samples in `out`.
    out = Data{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return error = "no such file", false;
    auto size = std::filesystem::file_size(file, ec);
    // Checked before reading, so that an oversized file is not pulled into memory.
    if (ec || size > kMaxReadBytes) return error = "too large to be a sound", false;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return error = "not a WAVE file", false;
    bool haveFormat = false;
    // Chunks may come in any number, and unknown ones are skipped. The condition leaves room for
    // the 8 bytes of tag and length.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t length = Get32(b.data() + pos + 4);
        size_t body = pos + 8;
        // Body is at most the buffer size here, so the subtraction cannot wrap; adding the length
        // to body instead could overflow where size_t has 32 bits.
        if (length > b.size() - body) return error = "truncated chunk", false;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            // Longer format chunks are accepted; just the first 16 bytes matter.
            if (length < 16) return error = "short format chunk", false;
            uint16_t encoding = Get16(b.data() + body), channels = Get16(b.data() + body + 2);
            uint16_t bits = Get16(b.data() + body + 14);
            out.sampleRate = static_cast<int>(Get32(b.data() + body + 4));
            out.channels = channels;
            if (encoding != 1 || bits != 16 || channels < 1 || channels > 2 || out.sampleRate <= 0)
                return error = "not 16-bit PCM of one or two channels", false;
            haveFormat = true;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // The samples cannot be interpreted without the format, so its chunk has to come
            // first.
            if (!haveFormat) return error = "data before its format", false;
            // Counts samples over all channels, stereo staying interleaved; an odd last byte is
            // ignored.
            size_t count = length / 2;
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i)
                out.samples[i] = static_cast<int16_t>(Get16(b.data() + body + 2 * i)) / 32768.0f;
            return true;
        }
        // A body of 5 bytes takes 6 in the file; without the extra one the next tag would be read
        // one byte early.
        pos = body + length + (length & 1);  // chunks are padded to even lengths
    }
    return error = "no sound data", false;
}

}  // namespace engine
