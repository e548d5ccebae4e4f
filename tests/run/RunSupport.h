#pragma once
// Runs the rampart executable of this build in a child process (output discarded), for tests of
// whole runs: what a run writes, and what is left after it is killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RunTest {

// Starts `rampart args...`; the child's pid (or -1).
inline pid_t Start(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    std::vector<std::string> all = {RAMPART_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(RAMPART_BINARY, argv.data());
    _exit(127);
}

// Runs `rampart args...` to its end; the exit code, or -1 when it did not exit normally.
inline int RunToEnd(const std::vector<std::string>& args) {
    const pid_t pid = Start(args);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 64-bit FNV-1a of a text: a stable fingerprint to commit.
inline uint64_t Fingerprint(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace RunTest
