// The fast paths against the handlers on arbitrary token programs: each
// input runs twice in this process, once with Keltra::fastPaths set and
// once cleared, each in a fresh interpreter and an empty scratch folder,
// under the same bounds. What a program can show must be the same: the
// bytes it wrote to standard output, the error code, the line the run
// stopped at, the result of Run, the system variables and the files it
// left. A difference prints both sides to standard error and aborts, so
// libFuzzer keeps the input.
#include "fuzz_common.h"
#include "runtime/math_random.h"
#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>
#include <vector>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// One system variable as a program can read it; absent when released.
struct SysValue {
    bool present = false;
    std::string bytes;   // the number's bytes (bit for bit) or the text
};

struct Outcome {
    int prepared = 0;
    int ran = 0;
    unsigned char error = 0;
    uint32_t currentLine = 0;
    SysValue sys[5];     // INT, DOUBLE, FLOAT, INT64, STRING
};

const char* const kSysNames[5] = {"SYSTEM_INT0", "SYSTEM_DOUBLE0", "SYSTEM_FLOAT0",
                                  "SYSTEM_INT64", "SYSTEM_STRING0"};

void MaskHandles(std::string& s);

SysValue NumberBytes(const Variable* v, size_t size) {
    SysValue s;
    if (!v || !v->data) return s;
    s.present = true;
    s.bytes.assign(reinterpret_cast<const char*>(v->data), size);
    return s;
}

// The text from the start of the storage, as the next result would find
// it, and the element an indexed read may have left selected.
// SYSTEM_POINTER0 is left out: it holds an address.
SysValue TextOf(const Variable* v) {
    SysValue s;
    if (!v || !v->base) return s;
    s.present = true;
    const char* t = reinterpret_cast<const char*>(v->base);
    s.bytes.assign(t, strnlen(t, v->count));
    MaskHandles(s.bytes);
    s.bytes += "|at " + std::to_string(v->data - v->base);
    return s;
}

// Standard output goes to a file of its own per tier: fd 1 is pointed at
// it for the run, so the console's writes and a program's writes to
// SYSTEM_STDOUT0 both land there, in order.
struct Capture {
    int fd = -1;
    Capture() {
        FILE* f = tmpfile();
        if (!f) abort();
        fd = dup(fileno(f));
        fclose(f);
        if (fd < 0) abort();
    }
    void Begin(int* saved) {
        fflush(stdout);
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) abort();
        *saved = dup(fileno(stdout));
        if (*saved < 0 || dup2(fd, fileno(stdout)) < 0) abort();
    }
    void End(int saved) {
        fflush(stdout);
        clearerr(stdout);   // a write over the size limit fails alike in both runs
        if (dup2(saved, fileno(stdout)) < 0) abort();
        close(saved);
    }
};

Capture* captures[2];

struct Job {
    const uint8_t* data;
    size_t size;
    bool fast;
    Outcome out;
};

// One tier's run. The random generator is one state for the process,
// seeded from the clock: both runs start it from the same seed, so RANDOM
// draws the same numbers.
void* RunJob(void* arg) {
    Job& job = *static_cast<Job*>(arg);
    Outcome& o = job.out;
    {
        FuzzImage img(job.data, job.size);
        Keltra k;
        k.fastPaths = job.fast;
        k.image = img.bytes;
        k.imageSize = static_cast<uint32_t>(job.size);
        size_t engineBudget = k.callStackBudget;
        FuzzBounds(k);
        // Nested calls get the stack an engine's thread gives them (see
        // RunOnce): the small budget of the main thread would stop the
        // handlers' nested runs with the stack-full code at a depth the
        // number routines, which nest no native frames, pass.
        k.callStackBudget = engineBudget;
        o.prepared = k.Prepare();
        SeedRandom(12345);
        if (o.prepared) o.ran = k.Run();
        o.error = k.error;
        o.currentLine = k.currentLine;
        o.sys[0] = NumberBytes(k.sysInt, sizeof(int32_t));
        o.sys[1] = NumberBytes(k.sysDouble, sizeof(double));
        o.sys[2] = NumberBytes(k.sysFloat, sizeof(float));
        o.sys[3] = NumberBytes(k.sysInt64, sizeof(int64_t));
        o.sys[4] = TextOf(k.sysString);
    }   // the interpreter closes its files before they are compared
    return nullptr;
}

// Runs the input with the fast paths on or off, on a thread with the
// stack of the engine's own (256 MB, of which nested runs take at most
// the interpreter's default budget).
Outcome RunOnce(const uint8_t* data, size_t size, bool fast) {
    Job job{data, size, fast, {}};
    int saved;
    captures[fast]->Begin(&saved);
    pthread_attr_t attr;
    pthread_t thread;
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, (size_t)256 << 20) != 0 ||
        pthread_create(&thread, &attr, RunJob, &job) != 0 || pthread_join(thread, nullptr) != 0)
        abort();
    pthread_attr_destroy(&attr);
    captures[fast]->End(saved);
    return job.out;
}

std::vector<std::string> Names(const char* dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir)) {
        while (struct dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A descriptor's whole content. Runs write at most 64 MB to a file
// (RLIMIT_FSIZE), standard output included.
std::string Content(int fd) {
    std::string all;
    char buf[1 << 16];
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n) all.append(buf, n);
    if (n < 0) abort();
    return all;
}

// Engine objects (memory blocks, pointers, binary files) print as their
// handle, sixteen upper-case hexadecimal digits and a blank: on this
// engine an address, which differs from one run to the next. Each such
// handle is made the same in both texts before they are compared.
void MaskHandles(std::string& s) {
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (size_t i = 0; i + 16 < s.size(); i++) {
        size_t n = 0;
        while (n < 16 && hex(s[i + n])) n++;
        if (n == 16 && s[i + 16] == ' ') s.replace(i, 16, 16, '#');
    }
}

std::string Masked(int fd) {
    std::string s = Content(fd);
    MaskHandles(s);
    return s;
}

// Where two texts first differ, or -1 when they are equal.
long long FirstDifference(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return (long long)i;
    return a.size() == b.size() ? -1 : (long long)n;
}

// The bytes around a position, for the report.
std::string Around(const std::string& s, long long at) {
    size_t from = at > 20 ? (size_t)at - 20 : 0;
    std::string part = s.substr(std::min(from, s.size()), 80);
    for (char& c : part)
        if ((unsigned char)c < 32 || (unsigned char)c > 126) c = '.';
    return "\"" + part + "\"";
}

[[noreturn]] void Differ(const std::string& what, const std::string& fast, const std::string& slow) {
    fprintf(stderr, "fuzz_differential: %s differs\n  fast paths: %s\n  handlers:   %s\n",
            what.c_str(), fast.c_str(), slow.c_str());
    abort();
}

// The files each run left: `fastDir` holds the first run's, moved aside,
// the working folder the second's. Both folders hold only plain files and
// empty folders (the fuzzing build allows no other names).
void CompareFiles(const std::string& fastDir) {
    std::vector<std::string> a = Names(fastDir.c_str()), b = Names(".");
    std::string la, lb;
    for (auto& n : a) la += n + " ";
    for (auto& n : b) lb += n + " ";
    if (a != b) Differ("the files left", la, lb);
    for (const std::string& n : a) {
        std::string pa = fastDir + "/" + n;
        struct stat sa, sb;
        if (lstat(pa.c_str(), &sa) != 0 || lstat(n.c_str(), &sb) != 0) abort();
        if (S_ISDIR(sa.st_mode) != S_ISDIR(sb.st_mode)) Differ("the kind of " + n, la, lb);
        if (!S_ISREG(sa.st_mode)) continue;
        int fa = open(pa.c_str(), O_RDONLY), fb = open(n.c_str(), O_RDONLY);
        if (fa < 0 || fb < 0) abort();
        std::string ta = Masked(fa), tb = Masked(fb);
        close(fa);
        close(fb);
        long long at = FirstDifference(ta, tb);
        if (at >= 0)
            Differ("file " + n + " at byte " + std::to_string(at), Around(ta, at), Around(tb, at));
    }
}

std::string Brief(const Outcome& o) {
    return "prepared " + std::to_string(o.prepared) + ", run " + std::to_string(o.ran) +
           ", error " + std::to_string(o.error) + ", line index " + std::to_string(o.currentLine);
}

std::string Shown(const SysValue& v, bool text) {
    if (!v.present) return "(none)";
    if (text) return "\"" + v.bytes.substr(0, 200) + "\"";
    std::string hex;
    char b[4];
    for (unsigned char c : v.bytes) snprintf(b, sizeof b, "%02x", c), hex += b;
    return hex;
}

void Compare(const Outcome& fast, const Outcome& slow, const std::string& fastDir) {
    // Both tiers count every line once against the line bound (a loop body
    // line that declined its memos once counted twice; the unit test
    // RunLimit.BothTiersCountTheSameLines holds that case), so a run that
    // met the bound is compared as any other: same line, same output.
    std::string outFast = Masked(captures[1]->fd), outSlow = Masked(captures[0]->fd);
    long long at = FirstDifference(outFast, outSlow);
    if (fast.prepared != slow.prepared || fast.ran != slow.ran || fast.error != slow.error ||
        fast.currentLine != slow.currentLine)
        Differ("the end of the run", Brief(fast), Brief(slow));
    if (at >= 0)
        Differ("standard output at byte " + std::to_string(at), Around(outFast, at), Around(outSlow, at));
    for (int i = 0; i < 5; i++)
        if (fast.sys[i].present != slow.sys[i].present || fast.sys[i].bytes != slow.sys[i].bytes)
            Differ(kSysNames[i], Shown(fast.sys[i], i == 4), Shown(slow.sys[i], i == 4));
    CompareFiles(fastDir);
}

// Whether the program may turn an address into a number. A variable that
// holds an engine object or an address (a pointer, a memory block, a file,
// a window or dialog) reads as its address in an expression, and
// ALLOCVARIABLE gives one: the number differs from run to run, and so may
// everything computed from it. Such programs still run both ways (a crash
// or a sanitizer's report is a finding as in fuzz_run), but their results
// are not compared. Found by the type names, in any letter case, and the
// statement token of slot 216.
bool MayReadAddresses(const uint8_t* data, size_t size) {
    static const char* const kWords[] = {"POINTER", "MEMORY", "FILE", "WINDOW", "DIALOG"};
    std::string upper(reinterpret_cast<const char*>(data), size);
    for (char& c : upper) c = (char)toupper((unsigned char)c);
    for (const char* w : kWords)
        if (upper.find(w) != std::string::npos) return true;
    return upper.find("\xff\xed\xe8") != std::string::npos;
}

// The first run's files move from the working folder to `to`.
void MoveAside(const std::string& to) {
    for (const std::string& n : Names("."))
        if (rename(n.c_str(), (to + "/" + n).c_str()) != 0) abort();
}

void Clear(const std::string& dir) {
    for (const std::string& n : Names(dir.c_str())) {
        std::string p = dir + "/" + n;
        if (unlink(p.c_str()) != 0) rmdir(p.c_str());
    }
}

std::string aside;   // the folder beside the scratch folder for the first run's files

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzQuietStreams();
    // The same bound on file size as fuzz_run (see there).
    struct rlimit fsize = {64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &fsize);
    captures[0] = new Capture;
    captures[1] = new Capture;
    FuzzEnterScratch();
    // The first run's files wait in a folder of their own, outside the
    // scratch folder, so that both runs see the same working folder.
    char dir[] = "/tmp/keltra-fuzz-aside-XXXXXX";
    if (!mkdtemp(dir)) abort();
    aside = dir;
    atexit([] { Clear(aside); rmdir(aside.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (signal(SIGXFSZ, SIG_IGN), true);
    (void)once;
    FuzzClearScratch();
    Outcome fast = RunOnce(data, size, true);
    MoveAside(aside);
    Outcome slow = RunOnce(data, size, false);
    if (!MayReadAddresses(data, size)) Compare(fast, slow, aside);
    Clear(aside);
    FuzzClearScratch();
    return 0;
}
