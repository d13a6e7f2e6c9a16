// Work bounded by the text, in whole statements: a line whose condition,
// selector, arguments, call or assigned element nests array elements
// evaluates each nested part a fixed number of times, whatever the depth.
// A probe statement (a function slot taken over) counts its runs: a path
// that declined after evaluating a part, and was then retried by another,
// would double the count at every level of nesting. Counted, not timed.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "counting_probe.h"
#include "source.h"

namespace {

const std::string P = "{S95}";   // the probe's statement token in source

// `open` depth times, the core, `close` as often: "a[-" ... "]".
std::string Nest(const std::string& open, const std::string& core, const std::string& close, int depth) {
    return Repeat(open, depth) + core + Repeat(close, depth);
}

// Probe runs of one program; *error gets the code it stopped with.
int ProbeRuns(const std::string& source, int* error) {
    std::string tokens;
    std::vector<SourceError> errors;
    EXPECT_TRUE(TokeniseSource(source, &tokens, &errors)) << source;
    std::vector<char> bytes(tokens.begin(), tokens.end());
    bytes.push_back(0);
    CountingKeltra k;
    k.image = bytes.data();
    k.imageSize = (uint32_t)tokens.size();
    EXPECT_EQ(k.Prepare(), 1);
    k.InstallProbe();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    k.Run();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    *error = k.error;
    return k.runs;
}

const char kHead[] =
    "DECLARE f(n:INT)\n"
    "DECLARE g(n:INT)\n"
    "DEF a[10]: INT\n"
    "DEF m[3,4]: FLOAT\n"
    "DEF x: INT\n"
    "x = 0\n";
const char kTail[] =
    "END\n"
    "SUB f\n"
    "RETURN n\n"
    "SUB g\n"
    "x = x + n\n"
    "RETURN\n";

// A statement shape around the nested text ("##"); `times` is how often the
// line evaluates E (a loop's condition is tested again after its body).
struct Shape {
    const char* name;
    std::string lines;   // with E where the nested text goes
    int times;
};

std::vector<Shape> Shapes() {
    return {
        {"one-line condition", "IF ## = 0 THEN x = 1\n", 1},
        {"block condition", "IF ## = 0\nx = 1\nENDIF\n", 1},
        {"loop condition", "WHILE ## + x = 0\nx = 1\nWEND\n", 2},
        {"repeat condition", "REPEAT\nx = x + 1\nUNTIL ## + x > 0\n", 1},
        {"selector", "SELECT ##\nCASE 0\nx = 1\nENDSELECT\n", 1},
        {"case value", "SELECT 0\nCASE ##\nx = 1\nENDSELECT\n", 1},
        {"print arguments", "PRINT ##, ##\n", 1},
        {"assigned value", "x = ##\n", 1},
        {"assigned element", "a[##] = 1\n", 1},
        {"subroutine argument", "g ##\n", 1},
        {"function argument", "x = f(##) + f(##)\n", 1},
        {"size of an element", "x = SIZEOF(a[##])\n", 1},
    };
}

// Nested texts with the probe at every level: valid ones (all indexes
// 0) and failing ones (the innermost element cannot be selected).
struct Nesting {
    const char* name;
    std::string open, core, close;
    bool valid;
};

std::vector<Nesting> Nestings() {
    return {
        {"one dimension", "a[-" + P + "-", "0", "]", true},
        {"two dimensions", "m[-" + P + ",-", "0", "]", true},
        {"function", "f(a[-" + P + "-", "0", "])", true},
        {"empty innermost index", "a[-" + P + "-", "a[]", "]", false},
        {"comma-only innermost index", "m[-" + P + "-", "m[,]", "]", false},
        {"unknown innermost name", "m[1,-" + P + "-", "zz", "]", false},
        {"function, empty innermost index", "f(a[-" + P + "-", "a[]", "])", false},
    };
}

// The lines with every "##" replaced by the nested text.
std::string Place(std::string lines, const std::string& e) {
    for (size_t at = lines.find("##"); at != std::string::npos; at = lines.find("##", at + e.size()))
        lines.replace(at, 2, e);
    return lines;
}


TEST(NestedStatements, EveryNestedPartRunsAFixedNumberOfTimes) {
    for (const Shape& s : Shapes()) {
        for (const Nesting& n : Nestings()) {
            for (int depth = 10; depth <= 40; depth += 10) {
                std::string e = Nest(n.open, n.core, n.close, depth);
                if (e.size() - 2 * Count(e, P) > 240) break;   // the probe is 3 bytes
                std::string body = Place(s.lines, e);
                std::string label = std::string(s.name) + ", " + n.name + ", depth " + std::to_string(depth);
                int error = 0;
                int runs = ProbeRuns(std::string(kHead) + body + kTail, &error);
                // An argument holds 255 characters: one that holds the text
                // twice is refused before anything runs, and deeper ones too.
                if (error == ERR_TOO_LONG && runs == 0) {
                    EXPECT_GT(depth, 10) << label;
                    break;
                }
                size_t probes = Count(body, P);
                EXPECT_LE((size_t)runs, s.times * probes) << label;
                if (n.valid) {
                    EXPECT_EQ(error, 0) << label;
                    EXPECT_GE((size_t)runs, probes) << label;
                } else {
                    EXPECT_NE(error, 0) << label;
                    EXPECT_GE(runs, 1) << label;
                }
                if ((size_t)runs > s.times * probes) break;   // deeper would double again
            }
        }
    }
}

}  // namespace
