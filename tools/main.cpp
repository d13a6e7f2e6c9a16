// keltra: the front end. Builds readable source or token text into a
// standalone executable, runs it, and dumps executables back to source.
#include "engine/image_key.h"
#include "diagnostics.h"
#include "engines.h"
#include "linux_exe.h"
#include "pe_resources.h"
#include "run_explain.h"
#include "source.h"
#include "wine.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Printed to stderr after an argument error and to stdout for --help.
const char kUsage[] =
    "usage:\n"
    "  keltra build [options] SOURCE -o OUTPUT    build a source file into an executable\n"
    "  keltra build --tokens TOKENS -o OUTPUT     bind a token text unchanged\n"
    "  keltra run [options] [--tokens] INPUT      build into a temporary file and run it\n"
    "  keltra check [options] SOURCE              only the build-time checks of a source file\n"
    "  keltra tokens SOURCE -o OUTPUT             write the (unscrambled) token text\n"
    "  keltra dump EXECUTABLE|TOKENS              print the program as readable source\n"
    "  keltra reference                           print the language reference (Markdown)\n"
    "  keltra --version                           the version of keltra and of its engines\n"
    "options:\n"
    "  --resource KIND,NAME,FILE   add a resource; KIND is bitmap, icon, cursor, rtimage,\n"
    "                              rcdata, a type number or a type name; NAME a number or text\n"
    "  --engine PATH               the engine to copy (default: the one beside keltra or\n"
    "                              installed with it)\n"
    "  --target linux|windows      the kind of executable (default: linux)\n"
    "  -Werror                     warnings of the checks stop the build too\n"
    "  -w, -Wno-unused, -Wno-undeclared, -Wno-windows\n"
    "                              no warnings, or none of one kind\n";

// target defaults to "linux". Resources keep the order they were given in on the command line.
struct Options {
    std::string command, input, output, engine, target = "linux";
    bool tokens = false;
    std::vector<PeResourceArg> resources;
    WarningSettings warnings;
};

// Returns exit status 2, which is kept apart from the 1 returned when a build or run fails.
int Usage(const char* why) {
    if (why) fprintf(stderr, "keltra: %s\n", why);
    fputs(kUsage, stderr);
    return 2;
}

// Binary mode keeps every byte, including NUL and CR. out is cleared only after the open succeeds.
// A read error returns false and may leave a partial out.
bool ReadWholeFile(const std::string& path, std::string* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose is checked because buffered data is flushed there, so a full disk may show up only at
    // close.
    return (fclose(f) == 0) && ok;
}

bool ParseResource(const std::string& text, PeResourceArg* arg) {
    // Splits at the first two commas. The file part keeps any later commas: "icon,1,a,b.ico" gives
    // icon, 1 and "a,b.ico". With fewer than two commas, a npos a carries npos into b.
    size_t a = text.find(','), b = a == std::string::npos ? a : text.find(',', a + 1);
    if (b == std::string::npos) return false;
    arg->kind = text.substr(0, a);
    arg->name = text.substr(a + 1, b - a - 1);
    arg->file = text.substr(b + 1);
    return !arg->kind.empty() && !arg->name.empty() && !arg->file.empty();
}

// Returns 0 when the arguments are usable, else the usage exit status.
int ParseOptions(int argc, char** argv, Options* o) {
    // argv[1] is always taken as the command, whatever it looks like.
    if (argc < 2) return Usage(nullptr);
    o->command = argv[1];
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        // A value-taking option in the last position lacks its value and falls through to the
        // unknown-option branch, so a final "-o" is reported as "unknown option -o".
        bool hasValue = i + 1 < argc;
        if (a == "--tokens") o->tokens = true;
        else if (a == "-o" && hasValue) o->output = argv[++i];
        else if (a == "--engine" && hasValue) o->engine = argv[++i];
        else if (a == "--target" && hasValue) o->target = argv[++i];
        else if (ParseWarningOption(a, &o->warnings)) continue;
        else if (a == "--resource" && hasValue) {
            PeResourceArg r;
            if (!ParseResource(argv[++i], &r)) return Usage("--resource wants KIND,NAME,FILE");
            o->resources.push_back(r);
        } else if (a.size() > 1 && a[0] == '-') return Usage(("unknown option " + a).c_str());
        else if (o->input.empty()) o->input = a;
        else return Usage("more than one input file");
    }
    if (o->target != "linux" && o->target != "windows") return Usage("unknown target");
    return 0;
}

// Tokenises source text; build, run and check also run the checks.
bool SourceToTokens(const Options& o, const std::string& text, std::string* tokens) {
    // Binary files and executables are rejected before tokenising.
    std::string why = NotSourceReason(text);
    if (!why.empty()) {
        fprintf(stderr, "keltra: %s %s\n", o.input.c_str(), why.c_str());
        return false;
    }
    std::vector<SourceError> errors;
    if (!TokeniseSource(text, tokens, &errors)) {
        PrintSourceErrors(o.input, errors);
        return false;
    }
    // "tokens" skips the checks. The other commands return whatever CheckAndReport decides, and a
    // linux target selects the Linux rules.
    if (o.command == "tokens") return true;
    return CheckAndReport(o.input, text, o.target == "linux", o.warnings);
}

// The token text of the input: tokenised source, or a token file as is.
bool LoadTokens(const Options& o, std::string* tokens) {
    std::string text;
    if (!ReadWholeFile(o.input, &text)) {
        fprintf(stderr, "keltra: cannot read %s\n", o.input.c_str());
        return false;
    }
    // With --tokens the file is passed on unchanged, and neither tokenising nor checks run.
    if (o.tokens) {
        *tokens = text;
        return true;
    }
    return SourceToTokens(o, text, tokens);
}

bool BuildExecutable(const Options& o, const std::string& output) {
    std::string tokens;
    if (!LoadTokens(o, &tokens)) return false;
    std::vector<uint8_t> image(tokens.begin(), tokens.end());
    // The token text is scrambled in place before binding. Dump reverses this with
    // UnscrambleImage.
    ScrambleImage(image.data(), image.size());
    std::string err;
    bool ok;
    // The Windows builder receives the raw resource arguments. The Linux path expands each one
    // through PeExpandResource first.
    if (o.target == "windows") {
        ok = BuildWindowsExecutable(o.engine.empty() ? WindowsEnginePath() : o.engine, output,
                                    image, o.resources, &err);
    } else {
        std::vector<PeResource> resources;
        // Image ids are numbered from 1 and shared across all resources. Expansion stops at the
        // first failure.
        uint32_t nextImageId = 1;
        ok = true;
        for (const PeResourceArg& r : o.resources)
            if (!PeExpandResource(r, &nextImageId, &resources, &err)) { ok = false; break; }
        if (ok) ok = BuildLinuxExecutable(o.engine.empty() ? LinuxEnginePath() : o.engine,
                                          output, image, resources, &err);
    }
    if (!ok) fprintf(stderr, "keltra: %s\n", err.c_str());
    return ok;
}

int RunProgram(const Options& o) {
    bool windows = o.target == "windows";
    // Wine is checked before anything is built, so a missing Wine costs no build.
    if (windows && !WineReady()) return 1;
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/keltra-run-XXXXXX";
    if (windows) path += ".exe";
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    // The suffix length 4 keeps ".exe" after the XXXXXX. mkstemps creates the file, which reserves
    // the name.
    int fd = mkstemps(name.data(), windows ? 4 : 0);
    if (fd < 0) {
        fprintf(stderr, "keltra: cannot create a temporary file\n");
        return 1;
    }
    // The descriptor is closed because BuildExecutable writes by path. The file is unlinked on
    // every path after this point.
    close(fd);
    std::string exe = name.data();
    if (!BuildExecutable(o, exe)) {
        unlink(exe.c_str());
        return 1;
    }
    if (windows) {
        int rc = RunUnderWine(exe);
        unlink(exe.c_str());
        return rc;
    }
    // The input is passed on for explanations only when it is source. With --tokens, "" is passed.
    int rc = RunAndExplain(exe, o.tokens ? "" : o.input);
    unlink(exe.c_str());
    return rc;
}

int Dump(const Options& o) {
    std::vector<uint8_t> scrambled;
    std::string tokens;
    // A Linux executable is tried first. Otherwise the whole file is read as token text and vetted
    // by NotTokenTextReason.
    if (ReadLinuxImage(o.input, &scrambled)) {
        UnscrambleImage(scrambled.data(), scrambled.size());
        tokens.assign(scrambled.begin(), scrambled.end());
    } else if (!ReadWholeFile(o.input, &tokens)) {
        fprintf(stderr, "keltra: cannot read %s\n", o.input.c_str());
        return 1;
    } else if (!NotTokenTextReason(tokens).empty()) {
        fprintf(stderr, "keltra: %s %s\n", o.input.c_str(), NotTokenTextReason(tokens).c_str());
        return 1;
    }
    std::string source = DumpTokens(tokens);
    fwrite(source.data(), 1, source.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --version and --help count only as the sole argument. In "keltra build --version",
    // ParseOptions reports an unknown option.
    if (argc == 2 && strcmp(argv[1], "--version") == 0) return PrintVersion();
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    if (int rc = ParseOptions(argc, argv, &o)) return rc;
    // reference needs no input file, so it is handled before the input check.
    if (o.command == "reference") {
        fputs(LanguageReference().c_str(), stdout);
        return 0;
    }
    if (o.input.empty()) return Usage("no input file");
    if (o.command == "build") {
        if (o.output.empty()) return Usage("build wants -o OUTPUT");
        return BuildExecutable(o, o.output) ? 0 : 1;
    }
    if (o.command == "run") return RunProgram(o);
    // Tokenises and runs the checks, then throws the tokens away. With --tokens nothing is
    // checked, and any readable file returns 0.
    if (o.command == "check") {
        std::string tokens;
        return LoadTokens(o, &tokens) ? 0 : 1;
    }
    // Writes the token text unscrambled and runs no checks.
    if (o.command == "tokens") {
        if (o.output.empty()) return Usage("tokens wants -o OUTPUT");
        std::string tokens;
        if (!LoadTokens(o, &tokens)) return 1;
        if (!WriteWholeFile(o.output, tokens)) {
            fprintf(stderr, "keltra: cannot write %s\n", o.output.c_str());
            return 1;
        }
        return 0;
    }
    if (o.command == "dump") return Dump(o);
    return Usage(("unknown command " + o.command).c_str());
}
