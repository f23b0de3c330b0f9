#pragma once
// Crash-safety harness: a child process saves in a loop and is killed with SIGKILL at a random moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/core/Log.h"

// Forks a child that runs `saveLoop(saved)`: the loop saves for ever and calls `saved()` after each save
// that completed (it exits by itself only on failure). Waits for one to three completed saves, kills the
// child at a random moment of the saves that follow, and succeeds when it was killed while running.
inline ::testing::AssertionResult KillDuringSaves(
    std::mt19937& rng, const std::function<void(const std::function<void()>&)>& saveLoop) {
    int progress[2];
    if (pipe(progress) != 0) return ::testing::AssertionFailure() << "no pipe";
    pid_t pid = fork();
    if (pid < 0) return ::testing::AssertionFailure() << "no fork";
    if (pid == 0) {
        close(progress[0]);
        fcntl(progress[1], F_SETFL, O_NONBLOCK);
        engine::Log::SetQuiet(true);
        saveLoop([&] {
            const char saved = 1;
            if (write(progress[1], &saved, 1) < 0) {
            }  // the parent only needs the first few
        });
        _exit(5);
    }
    close(progress[1]);
    for (int need = std::uniform_int_distribution<int>(1, 3)(rng); need > 0;) {
        char buf[8];
        ssize_t n = read(progress[0], buf, std::min<ssize_t>(need, sizeof buf));
        if (n <= 0) {
            close(progress[0]);
            waitpid(pid, nullptr, 0);
            return ::testing::AssertionFailure() << "the child stopped before saving";
        }
        need -= static_cast<int>(n);
    }
    usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(progress[0]);
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the child stopped by itself with " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}
