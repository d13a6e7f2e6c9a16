// Whole runs of arbitrary token programs. The fuzzing build bounds the
// number of lines a run executes, confines file names to the working
// directory (a scratch folder) and refuses shell, sound and library calls.
#include "fuzz_common.h"
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzQuietStreams();
    // A run writes at most 5000 lines of up to 64 KB each: files are held
    // to 64 MB (a longer write fails; SIGXFSZ is ignored at the first input,
    // after libFuzzer has set its own handlers).
    struct rlimit fsize = {64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &fsize);
    FuzzEnterScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (signal(SIGXFSZ, SIG_IGN), true);
    (void)once;
    {
        FuzzImage img(data, size);
        Keltra k;
        k.image = img.bytes;
        k.imageSize = static_cast<uint32_t>(size);
        FuzzBounds(k);
        if (k.Prepare()) k.Run();
    }   // the interpreter closes its files before the folder is cleared
    FuzzClearScratch();
    return 0;
}
