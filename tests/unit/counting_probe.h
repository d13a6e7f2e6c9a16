// A probe for tests that count work: an interpreter whose function slot
// kProbeSlot is taken over by a statement that only counts its runs and
// gives 0, and the text helpers those tests build their nests with.
#pragma once
#include <string>
#include "engine/keltra.h"

constexpr int kProbeSlot = 95;   // a function slot taken over by the probe

struct CountingKeltra : Keltra {
    int runs = 0;
    StatementRecord* Probe(StatementRecord* rec) {
        runs++;
        SetResultDouble(rec, 0.0);
        return rec;
    }
    // Takes the slot over (its direct twin too, which would answer first).
    void InstallProbe() {
        handlers[kProbeSlot] = static_cast<Handler>(&CountingKeltra::Probe);
        directs[kProbeSlot] = DirectForm{};
    }
};

inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// Occurrences of part in text (overlapping ones too).
inline size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}
