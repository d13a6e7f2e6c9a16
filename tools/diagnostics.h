// What the front end tells the person at the keyboard about a source
// file: faults of the text, results of the build-time checks, and files
// that are no source or no program at all.
#pragma once
#include "check.h"
#include "source.h"
#include <string>
#include <vector>

struct WarningSettings {
    bool asErrors = false;           // -Werror
    bool off[4] = {false, false, false, false};   // by CheckKind; -w, -Wno-...
};

// Reads one -W option (or -w) into *w; false when the option is none of them.
bool ParseWarningOption(const std::string& option, WarningSettings* w);

// A reason why text cannot be source, or "" when it can.
std::string NotSourceReason(const std::string& text);
// A reason why a file read by "dump" is no token text, or "" when it is one.
std::string NotTokenTextReason(const std::string& text);

// Prints the tokeniser's errors, at most a bounded number.
void PrintSourceErrors(const std::string& file, const std::vector<SourceError>& errors);

// Runs the checks and prints their messages; false when the build must stop.
bool CheckAndReport(const std::string& file, const std::string& source, bool linuxTarget,
                    const WarningSettings& w);
