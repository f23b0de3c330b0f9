/*
 * Takes a flock on a file in the folder and keeps its descriptor open in fd_, which is what holds
 * the lock; the file stays behind after Release, and its presence alone means nothing.
 */
#include "engine/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string* error) {
    Release();
    const std::string path = folder + "/" + kFileName;
    // Close-on-exec keeps a program started from here from inheriting the descriptor and with it
    // the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int r;
    do {
        // Non-blocking, so a held folder is reported at once; only an interrupted call is
        // repeated.
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool elsewhere = errno == EWOULDBLOCK;
        if (error)
            *error = elsewhere ? path + " is held by another process"
                               : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return elsewhere ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor drops the lock
    fd_ = -1;
}

}  // namespace engine
