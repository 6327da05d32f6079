// Runs a piece of a test in a child process as the unprivileged user "nobody" when the tests run
// as root (as CI does), so that file permissions count. The piece returns a text for the parent
// to check; it must not use test assertions, which would not reach the parent.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace rv617::test {

struct Unprivileged {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

// In a forked child: the child ends with the test process, so that a child stuck in a test that
// failed or was killed cannot hold the test runner's output open.
inline void die_with_parent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(9);  // the parent was gone before the line above
}

// The user the pieces run as: nobody when the tests run as root, else the tests' own user.
inline Unprivileged unprivileged_user() {
    Unprivileged u;
    if (::geteuid() != 0) {
        u.uid = ::geteuid();
        u.gid = ::getegid();
        return u;
    }
    if (const passwd* pw = ::getpwnam("nobody")) {
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
    }
    return u;
}

// Runs piece as unprivileged_user() and returns what it returned, or "child failed" when the
// child could not drop its rights or did not end normally.
inline std::string as_unprivileged(const std::function<std::string()>& piece) {
    const Unprivileged user = unprivileged_user();
    int fds[2];
    if (::pipe(fds) != 0) return "child failed";
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return "child failed";
    if (pid == 0) {
        die_with_parent(parent);
        ::close(fds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            ::_exit(3);
        }
        const std::string out = piece();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return out;
}

// Runs piece in a child process that ends with _exit inside it (a save killed midway); true when
// the child ended that way.
inline bool in_killed_child(const std::function<void()>& piece) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        die_with_parent(parent);
        piece();
        ::_exit(1);  // the piece was meant to end the process itself
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

}  // namespace rv617::test
