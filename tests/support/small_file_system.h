// Runs a piece of a test in a child with a small file system of its own, so
// that a full disk is a real one: a tmpfs of the given size mounted in a
// mount namespace only the child sees (as root directly, as another user
// inside a user namespace of its own). Every capability is given up after
// the mount, so that permissions hold as they do for an ordinary user. The
// child's result is its exit status.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace morivane::test {

inline constexpr int kNoSmallFileSystem = -1;

namespace detail {

inline bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

inline bool ownMountNamespace() {
    if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

inline bool dropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace detail

// kNoSmallFileSystem when this machine allows no such file system (no
// namespaces for this user); the caller skips with a message.
inline int runOnSmallFileSystem(const std::string& mountPoint, std::size_t bytes, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return kNoSmallFileSystem;
    if (child == 0) {
        if (!detail::ownMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    ("size=" + std::to_string(bytes) + ",mode=0755").c_str()) != 0 ||
            !detail::dropCapabilities())
            ::_exit(120);
        int status = 121;
        try {
            status = work();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);  // a crash fails the test, never skips it
    if (WEXITSTATUS(status) == 120) return kNoSmallFileSystem;
    return WEXITSTATUS(status);
}

}  // namespace morivane::test
