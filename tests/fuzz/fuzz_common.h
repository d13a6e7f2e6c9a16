// Shared set-up of the fuzz targets: an interpreter over a copy of the
// input bytes, with the loader's extra NUL after them.
#pragma once
#include "engine/keltra.h"
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>

// Quiet standard streams: the programs print and read, the fuzzer must not
// block on input or drown in output.
inline void FuzzQuietStreams() {
    if (!freopen("/dev/null", "r", stdin)) abort();
    if (!freopen("/dev/null", "w", stdout)) abort();
}

// Every target that may run statements (a function item of an expression
// runs its statement too) works in a scratch folder of its own: the
// fuzzing build lets programs name only plain files in the working
// directory, and that must never be the folder the fuzzer was started in.
inline void FuzzEnterScratch() {
    char dir[] = "/tmp/keltra-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) abort();
}

// Empties the scratch folder after an input. The fuzzing build allows
// only plain names, so it holds files and empty directories, nothing deeper.
inline void FuzzClearScratch() {
    DIR* d = opendir(".");
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (unlink(e->d_name) != 0) rmdir(e->d_name);
    }
    closedir(d);
}

// Bounds for an interpreter of a fuzz target. A run executes at most 5000
// lines: enough to fill the control stack (4096 entries) and to nest calls
// to the depth limit; few inputs run that long, and a longer bound mostly
// repeats loops (20000 lines took half the time of the grown corpus for the
// same coverage). The targets run on the main thread (8 MB of stack, and
// the sanitizers' frames are large): nested calls stop with the stack-full
// code after 2 MB of it, as the engine does after 4 MB when it has to run
// on a main thread itself.
inline void FuzzBounds(Keltra& k) {
    k.runLimit = 5000;
    k.callStackBudget = (size_t)2 << 20;
}

struct FuzzImage {
    char* bytes;
    explicit FuzzImage(const uint8_t* data, size_t size) {
        bytes = static_cast<char*>(malloc(size + 1));
        memcpy(bytes, data, size);
        bytes[size] = 0;
    }
    ~FuzzImage() { free(bytes); }
};
