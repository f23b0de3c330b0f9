/*
 * Reads and replaces whole files so that, injected faults aside, the path holds either the old
 * content or the new, not a part of it. Write fills a temporary file beside the target, syncs and
 * closes it, renames it over the target and then syncs the folder; that order is what protects the
 * old content. Read takes only regular files up to a size limit, and MoveAside renames a file
 * after checking that the new name is free. Failures show in the return value, with a text if the
 * caller passes an error string.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/prefs/SaveProbe.h"

namespace engine {

namespace {

// Reads errno, so it must run before any other call that could change it.
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // One call may take only part of the data: if 4096 of 10000 bytes are taken, p moves on
        // and 5904 are left for the next round.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int CloseKeepErrno(int fd) {
    // Puts errno back after the close, so that the cause of an earlier failure outlasts the
    // clean-up.
    int saved = errno;
    int r = ::close(fd);
    errno = saved;
    return r;
}

// Makes a rename in `folder` durable. File systems that cannot sync a folder (EINVAL) give no stronger
// guarantee than the rename itself, so that is not a failure.
bool SyncFolder(const std::string& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open folder", folder));
        return false;
    }
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    bool ok = r == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) SetError(error, ErrnoText("cannot sync folder", folder));
    CloseKeepErrno(fd);
    return ok;
}

}  // namespace

// "save.dat" gives ".", "/save.dat" gives "/" and "a/b/save.dat" gives "a/b".
std::string AtomicFile::FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {
constexpr const char* kTemporaryMark = ".tmp-";

// "<path>.tmp-<pid>-<n>", created exclusively: each write has its own file, so a left-over file or
// folder under one name cannot block every later write.
int CreateTemporary(const std::string& path, std::string& tmp) {
    // Shared by all threads, so that two writers in one process get different numbers; the process
    // id keeps processes apart.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try. Any other error goes straight back, with
        // errno telling the cause.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
}  // namespace

void AtomicFile::RemoveLeftoverTemporaries(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + kTemporaryMark;
    for (auto it = std::filesystem::directory_iterator(
             target.parent_path().empty() ? "." : target.parent_path(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Matches the temporaries of every process, so this must not run during a write to the
        // same path: the rename there would find its file gone.
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) std::filesystem::remove(it->path(), ec);
    }
}

bool AtomicFile::Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing. A path that
    // cannot be examined counts as absent.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string AtomicFile::FreeTimestampedPath(const std::string& folder, const std::string& stem,
                                            const std::string& extension) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = folder + "/" + stem + "-" + stamp;
    std::string candidate = base + extension;
    // The first clash puts "-2" before the extension, the next "-3". The name is free only at the
    // time of the check, as no file is created here.
    for (int n = 2; Exists(candidate); ++n) candidate = base + "-" + std::to_string(n) + extension;
    return candidate;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, std::string& out, size_t maxBytes,
                                        std::string* error) {
    out.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // A missing file is an ordinary answer, so no error text is set.
        if (errno == ENOENT) return ReadResult::Missing;
        SetError(error, ErrnoText("cannot open", path));
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "it is not a regular file");
        return ReadResult::NotRegular;
    }
    // Non-blocking in case the file was swapped for a pipe since the stat; checked again below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        SetError(error, ErrnoText("cannot open", path));
        return ReadResult::Failed;
    }
    // Asks about the open descriptor, so the answer holds for the file being read, whatever the
    // path names by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError(error, "it is not a regular file");
        CloseKeepErrno(fd);
        return ReadResult::NotRegular;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        SetError(error, path + " is " + std::to_string(st.st_size) + " bytes, over the limit of " +
                            std::to_string(maxBytes));
        CloseKeepErrno(fd);
        return ReadResult::TooLarge;
    }
    // Only saves reallocations; the loop reads to the end of the file whatever the size said.
    out.reserve(static_cast<size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText("cannot read", path));
            CloseKeepErrno(fd);
            // Drops what was read so far, so that a failed read does not hand the caller part of a
            // file.
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        // The size is checked again while reading: the file may have grown since fstat.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            SetError(error, path + " is over the limit of " + std::to_string(maxBytes) + " bytes");
            CloseKeepErrno(fd);
            out.clear();
            return ReadResult::TooLarge;
        }
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string* error) {
    SaveProbe::Reached(SaveProbe::Step::Before, path);
    if (SaveProbe::FaultInjected()) return SaveProbe::WriteInPlace(path, data, error);
    std::string tmp;
    // The temporary file is in the target's folder because a rename cannot cross file systems.
    int fd = CreateTemporary(path, tmp);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", tmp));
        return false;
    }
    SaveProbe::Reached(SaveProbe::Step::Created, path, tmp);
    // Serves failures while fd is open. The text is built first, while errno still holds the
    // cause; once close has been called, the later steps clean up themselves, since fd must not be
    // closed twice.
    auto fail = [&](const char* what) {
        SetError(error, ErrnoText(what, tmp));
        CloseKeepErrno(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!WriteAll(fd, data)) return fail("cannot write");
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (r != 0) return fail("cannot sync");
    // close() can report a deferred write error (network and some flash file systems).
    if (::close(fd) != 0) {
        SetError(error, ErrnoText("cannot close", tmp));
        ::unlink(tmp.c_str());
        return false;
    }
    SaveProbe::Reached(SaveProbe::Step::Written, path, tmp);
    // Replaces an existing target in one step. If the path is a symbolic link, the link itself is
    // replaced, and the file has the mode given by CreateTemporary, not the old one's.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot rename onto", path));
        ::unlink(tmp.c_str());
        return false;
    }
    SaveProbe::Reached(SaveProbe::Step::Renamed, path);
    // A false from here does not mean that the old content remains: the new file is already in
    // place, but may not survive a crash.
    return SyncFolder(FolderOf(path), error);
}

bool AtomicFile::MoveAside(const std::string& from, const std::string& to, std::string* error) {
    // Checked first because rename would silently replace an existing file.
    if (Exists(to)) {
        SetError(error, to + " already exists");
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, ErrnoText("cannot rename", from));
        return false;
    }
    // The move has already happened if this fails.
    return SyncFolder(FolderOf(to), error);
}

}  // namespace engine
