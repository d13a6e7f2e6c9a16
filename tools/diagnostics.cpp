// Printing source faults and check results (see diagnostics.h).
#include "diagnostics.h"
#include <cstdio>
#include <cstring>

// After this many errors the rest are mostly echoes of the first ones.
enum { MAX_ERRORS = 20 };

// Gives the -Wno- option spelling and the [-W...] tag for each warning kind. Index 0 has no name.
static const char* const kKindNames[] = {nullptr, "unused", "undeclared", "windows"};

// Each option only sets flags, so several options combine. Returns false for anything else, which
// lets ParseOptions try its other options.
bool ParseWarningOption(const std::string& o, WarningSettings* w) {
    if (o == "-Werror") { w->asErrors = true; return true; }
    if (o == "-w") {
        // -w silences every kind from CHECK_UNUSED through CHECK_WINDOWS. It does not touch
        // asErrors.
        for (int k = CHECK_UNUSED; k <= CHECK_WINDOWS; k++) w->off[k] = true;
        return true;
    }
    for (int k = CHECK_UNUSED; k <= CHECK_WINDOWS; k++)
        if (o == std::string("-Wno-") + kKindNames[k]) { w->off[k] = true; return true; }
    return false;
}

static bool HasNulBefore(const std::string& text, size_t end) {
    return memchr(text.data(), 0, end) != nullptr;
}

// compare fails on text shorter than the magic, so short or empty files are no match. "\x7f" "ELF"
// is the ELF header and "MZ" the DOS/PE header.
static std::string Magic(const std::string& text) {
    if (text.compare(0, 4, "\x7f" "ELF") == 0) return "an executable";
    if (text.compare(0, 2, "MZ") == 0) return "a Windows executable";
    return "";
}

std::string NotSourceReason(const std::string& text) {
    std::string magic = Magic(text);
    if (!magic.empty()) return "is " + magic + ", not a source file";
    // A NUL byte anywhere in the text marks the file as binary.
    if (HasNulBefore(text, text.size())) return "holds NUL bytes: it is no source file (a token text is read with --tokens)";
    return "";
}

std::string NotTokenTextReason(const std::string& text) {
    std::string magic = Magic(text);
    if (!magic.empty()) return "is " + magic + " without a Keltra program";
    // A token text may hold any byte but NUL, which only ends it.
    size_t end = text.find('\0');
    // Only a NUL followed by more bytes rejects the file. "abc\0" is accepted and "ab\0c" is not.
    if (end != std::string::npos && end + 1 < text.size()) return "is no Keltra program or token text";
    return "";
}

void PrintSourceErrors(const std::string& file, const std::vector<SourceError>& errors) {
    size_t n = 0;
    for (const SourceError& e : errors) {
        // Prints at most MAX_ERRORS lines, then one note, and drops the rest.
        if (++n > MAX_ERRORS) {
            fprintf(stderr, "%s: too many errors; stopping after %d\n", file.c_str(), MAX_ERRORS);
            return;
        }
        fprintf(stderr, "%s:%d:%d: error: %s\n", file.c_str(), e.line, e.column, e.message.c_str());
    }
}

bool CheckAndReport(const std::string& file, const std::string& source, bool linuxTarget,
                    const WarningSettings& w) {
    CheckOptions o;
    o.linuxTarget = linuxTarget;
    int errors = 0;
    for (const CheckMessage& m : CheckSource(source, o)) {
        // Errors can never be silenced. A warning that is switched off is skipped before it can
        // count toward the limit.
        if (m.kind != CHECK_ERROR && w.off[m.kind]) continue;
        bool error = m.kind == CHECK_ERROR || w.asErrors;
        // Without -Werror, warnings are not counted, so they alone never reach the limit.
        if (error && ++errors > MAX_ERRORS) {
            fprintf(stderr, "%s: too many errors; stopping after %d\n", file.c_str(), MAX_ERRORS);
            break;
        }
        fprintf(stderr, "%s:%d:%d: %s: %s", file.c_str(), m.line, m.column, error ? "error" : "warning",
                m.text.c_str());
        if (m.kind != CHECK_ERROR) fprintf(stderr, " [-W%s]", kKindNames[m.kind]);
        fputc('\n', stderr);
    }
    // True when only warnings, or nothing at all, were printed.
    return errors == 0;
}
