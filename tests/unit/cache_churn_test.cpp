// A selection block answers a case test from its selector's value when it
// has seen that the test only compares the two, and a kept assignment
// computes from the records it found on its last run. Between two runs the
// cache of compiled forms may start over, and a new form may be made where
// an old one lay: the block must still pick the right case and the
// assignment compute from a live form.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/keltra.h"
#include "program_text.h"

namespace {

enum { DEF = 21, FOR = 2, NEXT = 3, SELECT = 41, CASE = 42, ENDSELECT = 43, DEFAULT = 52,
       CHURN = 99, PLAIN = -1 };

// Evaluates more distinct texts than the cache keeps.
struct ChurnKeltra : Keltra {
    int churns = 0;
    StatementRecord* Churn(StatementRecord* rec) {
        churns++;
        for (int n = 0; n < 2100; n++) EvaluateExpression(("i % " + std::to_string(n + 3)).c_str());
        return rec;
    }
};

int IntOf(Keltra& k, const char* name) {
    std::vector<char> n(name, name + strlen(name) + 1);
    Variable* v = k.FindVariable(n.data(), nullptr, 0);
    int32_t x = -1;
    if (v && v->data) memcpy(&x, v->data, sizeof x);
    return x;
}

// Runs the lines (code, text) with the churning statement at code CHURN.
void RunChurning(ChurnKeltra& k, std::vector<char>& bytes, const std::vector<std::pair<int, std::string>>& lines) {
    bytes = ProgramText(lines);
    k.image = bytes.data();
    k.imageSize = (uint32_t)bytes.size() - 1;
    ASSERT_EQ(k.Prepare(), 1);
    k.handlers[CHURN] = static_cast<Handler>(&ChurnKeltra::Churn);
    EXPECT_EQ(k.Run(), 1) << "error " << k.error;
}

TEST(CacheChurn, CaseTestsHoldWhenTheCacheStartsOver) {
    ChurnKeltra k;
    std::vector<char> bytes;
    RunChurning(k, bytes, {
        {DEF, "i,hits: INT"}, {PLAIN, "hits = 0"}, {FOR, "i,0,11"},
        {SELECT, "i % 3"}, {CASE, "0"}, {PLAIN, "hits = hits + 1"}, {CASE, "1"},
        {PLAIN, "hits = hits + 10"}, {DEFAULT, ""}, {PLAIN, "hits = hits + 100"}, {ENDSELECT, ""},
        {CHURN, ""}, {NEXT, "i"}});
    EXPECT_EQ(k.churns, 12);
    EXPECT_EQ(IntOf(k, "hits"), 4 * 1 + 4 * 10 + 4 * 100);
}

TEST(CacheChurn, KeptAssignmentsHoldWhenTheCacheStartsOver) {
    ChurnKeltra k;
    std::vector<char> bytes;
    RunChurning(k, bytes, {
        {DEF, "i,s,m: INT"}, {PLAIN, "s = 0"}, {FOR, "i,1,12"},
        {PLAIN, "s = s + i * 3"}, {PLAIN, "m = s % 7 + i"}, {CHURN, ""}, {NEXT, "i"}});
    EXPECT_EQ(k.churns, 12);
    EXPECT_EQ(IntOf(k, "s"), 3 * 78);
    EXPECT_EQ(IntOf(k, "m"), 3 * 78 % 7 + 12);
}

}  // namespace
