// Running a program under keltra (see run_explain.h).
#include "run_explain.h"
#include "error_codes.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

// The report the engine writes to standard error is short; this much of
// the end of the stream always holds all of it.
enum { KEPT_TAIL = 4096 };

// Matched byte for byte against the engine's output. The line number follows it at once, then the
// vendor line and then the error code.
static const char kReportHead[] = "An error has occured\nLine number: ";

// Takes the 1-based line n by stepping past n-1 newlines: for "a\nb\n  c" and n 3 it gives "c". A
// line past the end or a blank line gives "", and n below 1 gives the first line.
static std::string SourceLine(const std::string& source, int n) {
    size_t pos = 0;
    for (int i = 1; i < n && pos != std::string::npos; i++) {
        pos = source.find('\n', pos);
        if (pos != std::string::npos) pos++;
    }
    if (pos == std::string::npos || pos >= source.size()) return "";
    size_t end = source.find('\n', pos);
    std::string line = source.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? "" : line.substr(first);
}

std::string ExplainReport(const std::string& text, const std::string& source) {
    // rfind takes the last report, so earlier program output that looks like one is passed over.
    size_t at = text.rfind(kReportHead);
    if (at == std::string::npos) return "";
    int line = 0, code = 0;
    const char* p = text.c_str() + at + sizeof kReportHead - 1;
    // Both numbers must parse or nothing is explained. The newline in the format matches any run
    // of white space.
    if (sscanf(p, "%d\nPlease contact the program vendor\n%d", &line, &code) != 2) return "";
    char buf[512];
    const ErrorCodeInfo* info = ErrorCodeOf(code);
    if (info) snprintf(buf, sizeof buf, "keltra: error %d at line %d: %s (usually: %s)\n", code, line, info->meaning, info->usualCause);
    else snprintf(buf, sizeof buf, "keltra: error %d at line %d\n", code, line);
    std::string out = buf;
    std::string src = SourceLine(source, line);
    if (!src.empty()) out += "    " + std::to_string(line) + " | " + src + "\n";
    return out;
}

// Reads in binary mode and appends to out. A read error ends the loop quietly and the function
// still returns true.
static bool ReadFile(const std::string& path, std::string* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    fclose(f);
    return true;
}

int RunAndExplain(const std::string& exe, const std::string& sourcePath) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        fprintf(stderr, "keltra: cannot make a pipe\n");
        return 1;
    }
    // Flushed before fork so that buffered output is not written twice, once by each process.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        dup2(pipeFd[1], 2);
        close(pipeFd[1]);
        execl(exe.c_str(), exe.c_str(), (char*)nullptr);
        // _exit skips the parent's exit handlers and stdio buffers. 127 is what the caller then
        // sees for a program that could not start.
        _exit(127);
    }
    // The parent must close its write end, or read never sees end of file.
    close(pipeFd[1]);
    std::string tail;
    char buf[4096];
    for (;;) {
        ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = write(2, buf + done, (size_t)(n - done));
            if (w <= 0) break;
            done += w;
        }
        tail.append(buf, (size_t)n);
        // Trims only past 8192 bytes, back to the last 4096, so erasing stays rare and the report
        // still fits.
        if (tail.size() > 2 * KEPT_TAIL) tail.erase(0, tail.size() - KEPT_TAIL);
    }
    close(pipeFd[0]);
    int status = 0;
    // A failed fork or wait reads as exit status 127.
    if (pid < 0 || waitpid(pid, &status, 0) < 0) status = 127 << 8;
    // A program killed by a signal gets 128 plus the signal number, for example 139 for signal 11,
    // and no explanation.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    std::string source;
    if (!sourcePath.empty()) ReadFile(sourcePath, &source);
    std::string why = ExplainReport(tail, source);
    // An explained error returns 1 whatever status the program itself exited with.
    if (!why.empty()) {
        fputs(why.c_str(), stderr);
        return 1;
    }
    return WEXITSTATUS(status);
}
