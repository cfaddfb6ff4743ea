// Runs a piece of a test as an ordinary user: in a child process, which drops
// root's privileges first (root writes anywhere, so refusals of the file
// system only show for another user). The child's result is its exit status.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace morivane::test {

inline constexpr uid_t kNobody = 65534;

// The status work returned in the child (0 = as expected), or -1 when the
// child could not run or not give up root.
inline int runAsUser(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(120);
            ::setenv("HOME", "/tmp", 1);
        }
        int status = 121;
        try {
            status = work();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 120) return -1;
    return WEXITSTATUS(status);
}

}  // namespace morivane::test
