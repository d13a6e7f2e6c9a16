// Running Windows programs under Wine's 64-bit loader.
#include "wine.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* Loader() {
    const char* env = getenv("KELTRA_WINE64");
    return env && *env ? env : "/usr/lib/wine/wine64";
}

// Quiet Wine: no debug channels, and no offer to install Mono or Gecko
// when the prefix is made. The user's own settings win.
void QuietEnvironment() {
    setenv("WINEDEBUG", "-all", 0);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 0);
}

std::string PrefixDir() {
    if (const char* p = getenv("WINEPREFIX"); p && *p) return p;
    const char* home = getenv("HOME");
    return std::string(home ? home : "") + "/.wine";
}

// Starts the loader with args, its standard input and output taken from
// in and out where they are not negative; quiet sends all three standard
// streams to /dev/null. Returns the process id, or -1.
pid_t Start(const char* const* args, bool quiet, int in, int out) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (quiet) {
        int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; fd++) dup2(null, fd);
    }
    if (in >= 0) dup2(in, 0);
    if (out >= 0) dup2(out, 1);
    execv(args[0], const_cast<char* const*>(args));
    _exit(127);
}

int StatusOf(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int Wait(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    return StatusOf(status);
}

// A new prefix takes a while and talks a lot; make it before the program
// runs so that none of that mixes with the program's output.
void MakePrefix() {
    std::string prefix = PrefixDir();
    struct stat st;
    if (stat((prefix + "/system.reg").c_str(), &st) == 0) return;
    if (isatty(2)) fprintf(stderr, "keltra: making the Wine prefix %s (once)\n", prefix.c_str());
    const char* args[] = {Loader(), "wineboot", "--init", nullptr};
    pid_t pid = Start(args, true, -1, -1);
    if (pid > 0) Wait(pid);
}

// Passes the terminal's lines to the program's input pipe (toProgram) and
// the program's output pipe (fromProgram) to standard output, until the
// loader is gone. Wine's own helper processes may hold the pipes open
// longer, so the end of the loader, not the end of a pipe, ends the run.
int Relay(pid_t pid, int toProgram, int fromProgram) {
    signal(SIGPIPE, SIG_IGN);        // a program that stopped reading is no error here
    char buf[65536];
    for (;;) {
        int status;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done < 0 && errno != EINTR) return 127;
        if (done == pid) {
            if (fromProgram >= 0) {
                fcntl(fromProgram, F_SETFL, O_NONBLOCK);      // what is left
                ssize_t n;
                while ((n = read(fromProgram, buf, sizeof buf)) > 0) fwrite(buf, 1, n, stdout);
                fflush(stdout);
                close(fromProgram);
            }
            if (toProgram >= 0) close(toProgram);
            return StatusOf(status);
        }
        struct pollfd p[2] = {{fromProgram, POLLIN, 0}, {toProgram >= 0 ? 0 : -1, POLLIN, 0}};
        if (poll(p, 2, 100) <= 0) continue;
        if (p[0].revents) {
            ssize_t n = read(fromProgram, buf, sizeof buf);
            if (n > 0) {
                fwrite(buf, 1, n, stdout);
                fflush(stdout);
            } else if (n == 0) {
                close(fromProgram);                    // every writer is gone
                fromProgram = -1;
            }
        }
        if (p[1].revents) {
            ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0 || write(toProgram, buf, n) != n) {   // end of input, or nobody reads
                close(toProgram);
                toProgram = -1;
            }
        }
    }
}

}  // namespace

bool WineReady() {
    if (access(Loader(), X_OK) == 0) return true;
    fprintf(stderr, "keltra: %s is missing: running Windows programs needs Wine's 64-bit loader "
                    "(sudo apt-get install --no-install-recommends wine64)\n", Loader());
    return false;
}

int RunUnderWine(const std::string& exe) {
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland))
        fprintf(stderr, "keltra: no display (DISPLAY is not set): the program's windows and "
                        "dialogs cannot show\n");
    QuietEnvironment();
    MakePrefix();
    const char* args[] = {Loader(), exe.c_str(), nullptr};
    // A terminal would make Wine give the program a console of its own;
    // through pipes its input and output are keltra's, as a Linux program's.
    bool relayIn = isatty(0), relayOut = isatty(1);
    if (!relayIn && !relayOut) {
        pid_t pid = Start(args, false, -1, -1);
        return pid < 0 ? 127 : Wait(pid);
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if ((relayIn && pipe2(in, O_CLOEXEC) != 0) || (relayOut && pipe2(out, O_CLOEXEC) != 0))
        return 127;
    pid_t pid = Start(args, false, in[0], out[1]);
    for (int fd : {in[0], out[1]})
        if (fd >= 0) close(fd);
    if (pid < 0) {
        for (int fd : {in[1], out[0]})
            if (fd >= 0) close(fd);
        return 127;
    }
    return Relay(pid, in[1], out[0]);
}
