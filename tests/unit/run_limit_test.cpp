// The fuzzing build bounds the lines a run may execute, so that an endless
// program ends with error 73: also one whose loop body runs from its
// memos, where the run loop no longer steps through every line.
#include <gtest/gtest.h>
#include "engine/keltra.h"
#include "program_text.h"
#include "source.h"

namespace {

enum { FOR = 2, NEXT = 3, WHILE = 4, WEND = 5, GOTO = 13, DEF = 21 };

struct EndlessCase {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;
};

TEST(RunLimit, EndlessLoopsEndAtTheBound) {
    const std::vector<EndlessCase> cases = {
        {"a counted loop whose body resets its variable",
         {{DEF, "i, s: INT"}, {FOR, "i,1,2"}, {PLAIN_LINE, "s = s + 1"}, {PLAIN_LINE, "i = 0"}, {NEXT, "i"}}},
        {"a counted loop whose variable's end is never reached",
         {{DEF, "i: INT"}, {FOR, "i,1,2"}, {PLAIN_LINE, "i = i - 1"}, {NEXT, "i"}}},
        {"a condition loop", {{DEF, "s: INT"}, {WHILE, "1"}, {PLAIN_LINE, "s = s + 1"}, {WEND, ""}}},
        {"a jump back", {{DEF, "s: INT"}, {PLAIN_LINE, "again:"}, {PLAIN_LINE, "s = s + 1"}, {GOTO, "again"}}},
    };
    for (const EndlessCase& c : cases) {
        std::vector<char> bytes = ProgramText(c.lines);
        Keltra k;
        k.image = bytes.data();
        k.imageSize = (uint32_t)bytes.size() - 1;
        k.runLimit = 5000;
        ASSERT_EQ(k.Prepare(), 1) << c.what;
        EXPECT_EQ(k.Run(), 0) << c.what;
        EXPECT_EQ(k.error, ERR_RUN_LIMIT) << c.what;
        EXPECT_LE(k.linesRun, k.runLimit + 2) << c.what;
    }
}

// The bound counts each line once, whichever tier runs it: a loop body
// whose assignments decline their memos (a global written from a
// subroutine) is handed back to the run loop, which must not count the
// declined line a second time.
TEST(RunLimit, BothTiersCountTheSameLines) {
    const std::string source =
        "DECLARE inner(n: INT)\n"
        "DEF j, t: INT\n"
        "FOR j,3,1,-1\n"
        "inner(j)\n"
        "PRINT j, t\n"
        "NEXT j\n"
        "END\n"
        "SUB inner\n"
        "DEF k: INT\n"
        "t = 0\n"
        "FOR k,1,n * 100\n"
        "t = t + k % n\n"
        "NEXT k\n"
        "RETURN\n";
    std::string tokens;
    std::vector<SourceError> errors;
    ASSERT_TRUE(TokeniseSource(source, &tokens, &errors));
    uint64_t counted[2] = {};
    for (int fast = 0; fast < 2; fast++) {
        std::vector<char> bytes(tokens.begin(), tokens.end());
        bytes.push_back(0);
        Keltra k;
        k.fastPaths = fast == 1;
        k.image = bytes.data();
        k.imageSize = (uint32_t)tokens.size();
        k.runLimit = 1000000;
        ASSERT_EQ(k.Prepare(), 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(k.Run(), 1);
        testing::internal::GetCapturedStdout();
        counted[fast] = k.linesRun;
    }
    EXPECT_EQ(counted[0], counted[1]);
}

}  // namespace
