// Any bytes as preferences.json: the store opens them without crashing, hanging or growing without
// bound, and whatever it then writes it reads back whole.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        // TMPDIR on a memory file system (/dev/shm) spares the disk the store's syncs.
        std::string tmpl = (fs::temp_directory_path() / "fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        engine::Log::SetQuiet(true);
        return fs::path(tmpl);
    }();
    return folder;
}

bool AnySetAside(const fs::path& folder) {
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != PlayerPrefs::kFileName) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    for (auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    std::ofstream(folder / PlayerPrefs::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    PlayerPrefs::Open(folder.string());
    // The keys the game reads, under every type, and a few a fuzzer finds quickly.
    for (const char* key : {"GP", "Stars", "SGO", "Autosave_V2", "a", ""}) {
        PlayerPrefs::GetInt(key, -1);
        PlayerPrefs::GetFloat(key, -1.0f);
        PlayerPrefs::GetBool(key, false);
        PlayerPrefs::GetString(key, "");
        PlayerPrefs::GetValueAsJson(key);
    }
    PlayerPrefs::SetInt("GP", PlayerPrefs::GetInt("GP", 0) + 1);
    bool saved = PlayerPrefs::Save();
    std::string before = PlayerPrefs::GetValueAsJson("a");
    PlayerPrefs::Close();

    // What the store wrote must read back without being taken for damage.
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != PlayerPrefs::kFileName) fs::remove_all(e.path());
    PlayerPrefs::Open(folder.string());
    if (saved && (AnySetAside(folder) || PlayerPrefs::GetValueAsJson("a") != before)) std::abort();
    PlayerPrefs::Close();
    return 0;
}
