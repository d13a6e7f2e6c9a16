// Replays fuzz inputs through a target's entry points with the ordinary
// engine (no libFuzzer): every finding of a campaign is kept in
// regressions/<target>/ and replayed by ctest. A crash or a sanitizer
// report fails the test; the name of each input goes to standard error
// first, so the failing one shows.
//
//   replay_<target> [--bound=SECONDS] FILE...
//
// With a bound, an input that takes more processor time than that fails
// the replay as a campaign's timeout does (a slow input is a finding too;
// processor time, so a busy machine does not make it fail).
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/time.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool ReadFile(const char* path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    fclose(f);
    return true;
}

static const char* current = "";
static long boundSeconds = 0;

// Async-signal-safe: the input's name and the bound, then out.
static void OverBound(int) {
    const char* parts[] = {"replay: ", current, " took more than its bound of processor time (",
                           nullptr, " s)\n"};
    char digits[24];
    int n = snprintf(digits, sizeof digits, "%ld", boundSeconds);
    parts[3] = n > 0 ? digits : "?";
    for (const char* p : parts)
        if (write(2, p, strlen(p)) < 0) break;
    _exit(1);
}

// Processor time of this process for the next input (0: none).
static void ArmBound() {
    if (boundSeconds <= 0) return;
    itimerval t{};
    t.it_value.tv_sec = boundSeconds;
    setitimer(ITIMER_PROF, &t, nullptr);
}

int main(int argc, char** argv) {
    if (argc > 1 && strncmp(argv[1], "--bound=", 8) == 0) {
        boundSeconds = atol(argv[1] + 8);
        argv[1] = argv[0];               // the targets see only the inputs
        argv++;
        argc--;
        signal(SIGPROF, OverBound);
    }
    // Inputs are read before the target's set-up, which may change folder.
    std::vector<std::vector<uint8_t>> inputs(argc > 1 ? argc - 1 : 0);
    for (int i = 1; i < argc; i++) {
        if (!ReadFile(argv[i], &inputs[i - 1])) {
            fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; i++) {
        fprintf(stderr, "replay %s\n", argv[i]);
        current = argv[i];
        const std::vector<uint8_t>& in = inputs[i - 1];
        static const uint8_t none = 0;   // never a null pointer, even for no bytes
        ArmBound();
        LLVMFuzzerTestOneInput(in.empty() ? &none : in.data(), in.size());
    }
    if (boundSeconds > 0) {
        itimerval off{};
        setitimer(ITIMER_PROF, &off, nullptr);
    }
    // The run target works in a scratch folder of its own; remove it.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) && strncmp(cwd, "/tmp/keltra-fuzz-", 17) == 0 && chdir("/") == 0)
        rmdir(cwd);
    fprintf(stderr, "%d inputs replayed\n", argc - 1);
    return 0;
}
