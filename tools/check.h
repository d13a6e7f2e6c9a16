// Build-time checks of readable source: the faults and habits that the
// engine would accept silently or report only as a bare number at run time.
// A line that holds a raw token escape ({S..}, {C..}, {X..}) is written by
// someone who means exactly those bytes; the checks do not read it.
#pragma once
#include <string>
#include <vector>

enum CheckKind {
    CHECK_ERROR,          // stops the build
    CHECK_UNUSED,         // a name assigned but never read
    CHECK_UNDECLARED,     // a name read but never declared or assigned
    CHECK_WINDOWS,        // a Windows-engine statement in a Linux build
};

struct CheckMessage {
    int line, column;     // 1-based
    CheckKind kind;
    std::string text;     // the fault, then "; " and the right form when there is one
};

struct CheckOptions {
    bool linuxTarget = true;
};

std::vector<CheckMessage> CheckSource(const std::string& source, const CheckOptions& options);
