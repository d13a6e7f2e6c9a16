// Engines of the front end: where they are, and which version they carry.
#include "engines.h"
#include "keltra_version.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// The folder of the running keltra, with its trailing slash.
std::string SelfDir() {
    char self[4096];
    // readlink does not add a NUL, hence the one byte held back and the explicit terminator. On
    // failure it returns -1, so the result is "", and the callers' candidates become relative to
    // the current directory.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = 0;
    std::string path(self);
    // With no '/', rfind gives npos, npos + 1 wraps to 0, and the result is "".
    return path.substr(0, path.rfind('/') + 1);
}

// The first readable candidate, else the last one (for the error message).
std::string FirstReadable(const std::vector<std::string>& candidates) {
    // Takes the first candidate that access reports as readable, in the order given.
    for (const std::string& c : candidates)
        if (access(c.c_str(), R_OK) == 0) return c;
    return candidates.back();
}

}  // namespace

std::string LinuxEnginePath() {
    // KELTRA_RT is used even when it names no readable file.
    if (const char* env = getenv("KELTRA_RT")) return env;
    std::string dir = SelfDir();
    return FirstReadable({dir + "keltra-rt", dir + "../lib/keltra/keltra-rt"});
}

std::string WindowsEnginePath() {
    std::string dir = SelfDir();
    // "/x/build/" gives "/x/build-win/". When dir is "" or "/", the sibling is dir itself.
    std::string sibling = dir.size() > 1 ? dir.substr(0, dir.size() - 1) + "-win/" : dir;
    return FirstReadable({dir + "keltra-rt.exe", sibling + "keltra-rt.exe",
                          dir + "../build-win/keltra-rt.exe", dir + "../lib/keltra/keltra-rt.exe"});
}

std::string EngineVersion(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string data;
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    fclose(f);
    static const char kMark[] = "@(#)keltra-rt ";
    // The whole file is read into memory and searched for the mark without its NUL.
    size_t at = data.find(kMark, 0, sizeof kMark - 1);
    if (at == std::string::npos) return "";
    // Through c_str, the version is the text after the mark up to the first NUL byte.
    return data.c_str() + at + sizeof kMark - 1;     // up to its NUL (or the end)
}

int PrintVersion() {
    printf("keltra %s\n", KELTRA_VERSION);
    struct { const char* label; std::string path; const char* missing; } engines[] = {
        {"linux engine:  ", LinuxEnginePath(), "none (cmake builds keltra-rt beside keltra)"},
        {"windows engine:", WindowsEnginePath(), "none (scripts/build-windows-engine makes one)"},
    };
    for (const auto& e : engines) {
        // Shows the resolved absolute path. When realpath fails, for example for a missing file,
        // it falls back to the path as found.
        char* real = realpath(e.path.c_str(), nullptr);
        std::string path = real ? real : e.path;
        free(real);
        std::string version = EngineVersion(path);
        // The line that reports a missing engine is chosen by readability alone.
        if (access(path.c_str(), R_OK) != 0)
            printf("%s %s\n", e.label, e.missing);
        else
            printf("%s %s, %s\n", e.label, path.c_str(),
                   version.empty() ? "version unknown" : version.c_str());
    }
    return 0;
}
