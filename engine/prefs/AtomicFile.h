#pragma once
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the same folder,
// is flushed and synced, renamed over the target and the folder is synced, so that after a crash or a
// kill at any moment the target holds either its old content or the new one, never a mix.
class AtomicFile {
public:
    // NotRegular: a folder, a pipe, a device... is never opened for reading, since a pipe with no writer
    // would block for ever.
    enum class ReadResult { Ok, Missing, TooLarge, NotRegular, Failed };

    // Reads the whole file into `out`. Files over `maxBytes` are not read.
    static ReadResult Read(const std::string& path, std::string& out, size_t maxBytes,
                           std::string* error = nullptr);

    // Replaces `path` with `data`. Returns true only once the new content and its name are on disk; on
    // failure the old file is left as it was and `error` says why.
    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr);

    // Renames `from` to `to` unless `to` exists, then syncs the folder. Both must be in the same folder.
    static bool MoveAside(const std::string& from, const std::string& to, std::string* error = nullptr);

    static bool Exists(const std::string& path);
    // "<folder>/<stem>-<UTC time as yyyymmdd-hhmmss>[-n]<extension>", naming no existing file: where a file
    // is set aside.
    static std::string FreeTimestampedPath(const std::string& folder, const std::string& stem,
                                           const std::string& extension);
    // Removes the temporary files that interrupted writes of `path` left behind (regular files only).
    static void RemoveLeftoverTemporaries(const std::string& path);
    static std::string FolderOf(const std::string& path);
};

}  // namespace engine
