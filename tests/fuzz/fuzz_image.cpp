// Image to line table to label pre-pass to the decoding of every line.
// Decoding a call by name looks the name up, and an index in it may call a
// subroutine of the program: the lines that runs are bounded, and it works
// in a scratch folder. The bound is far lower than in whole runs: running
// code is the run target's work, and a grown corpus of images whose lines
// call subroutines spent nearly all its time running 5000 lines per input
// (about 100 inputs a second instead of thousands).
enum { DECODE_RUN_LIMIT = 250 };
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzQuietStreams();
    FuzzEnterScratch();
    return 0;
}

static void DecodeAll(Keltra& k) {

    if (!k.Prepare()) return;
    k.error = 0;
    FuzzBounds(k);
    k.runLimit = DECODE_RUN_LIMIT;
    if (!k.BuildLineTable()) return;
    k.prepared = 0;
    bool labelled = k.LabelPrePass();
    k.prepared = 1;
    if (!labelled) return;
    StatementRecord* rec = k.NewStatementRecord(MAX_ARGS);
    if (!rec) return;
    for (uint32_t i = 0; i < k.lineCount; i++) {
        k.currentLine = i;
        k.error = 0;
        if (*k.lines[i]) k.DecodeLine(rec, k.lines[i]);
    }
    Keltra::FreeStatementRecord(rec);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzImage img(data, size);
    {
        Keltra k;
        k.image = img.bytes;
        k.imageSize = static_cast<uint32_t>(size);
        DecodeAll(k);
    }   // the interpreter closes its files before the folder is cleared
    FuzzClearScratch();
    return 0;
}
