#pragma once
// A display for GL tests: the one in DISPLAY when it works, else a private
// Xvfb started for the test program and stopped at its end. Xvfb picks a
// free display number itself (-displayfd), so test programs running side by
// side never share one. Tests skip when neither is there.
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/render/Window.h"

class GLTestDisplay {
public:
    // True when a display is ready (started on first call).
    static bool Ready() {
        static GLTestDisplay d;
        return d.ready_;
    }

private:
    GLTestDisplay() {
        if (platform::DisplayAvailable()) {
            ready_ = true;
            return;
        }
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = platform::DisplayAvailable();
    }
    ~GLTestDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready_ = false;
    pid_t pid_ = -1;
};
