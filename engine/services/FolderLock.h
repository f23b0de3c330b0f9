#pragma once
#include <string>

namespace engine {

// An exclusive hold on a folder for the life of the process, through an advisory lock on a file in it.
// Two copies of the game on one data folder would each overwrite the other's preferences and saved
// games; the second one finds the folder held and stops. The system drops the lock when the process
// ends, however it ends, so a crash never leaves the folder held.
class FolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    enum class Result { Held, HeldElsewhere, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder; `error` says why when the result is not Held.
    Result Acquire(const std::string& folder, std::string* error = nullptr);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
