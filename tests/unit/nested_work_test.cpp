// Work bounded by the text: an expression of nested array elements, valid
// or malformed, evaluates each of its parts at most once. A probe stands
// in the parts and counts how often it runs: its statement token written
// as a bare name, which matches no variable, so the lookup runs it as a
// statement (the call fall-back) and takes its result. Before that
// fall-back was kept to names that match no record, every level of
// nesting doubled the work inside it: 2^40 runs of the innermost part at
// depth 40, which never ended.
//
// The table: elements of a one- and a two-dimensional array under unary
// minus, with empty, partial, unclosed and failing indexes, at depths 10
// to 40, evaluated as an expression (compiled and by rewriting), looked
// up as a name and assigned as a statement's value.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "counting_probe.h"
#include "eval/compiled.h"
#include "program_text.h"

namespace {

std::string Probe() { return Marker(kProbeSlot); }

// One shape: `open` repeated `depth` times, the core, `close` as often.
struct Shape {
    const char* name;
    std::string open, core, close;
};

std::vector<Shape> Shapes() {
    const std::string p = Probe();
    return {
        // one dimension, unary minus, the innermost index fails
        {"minus-empty-1d", "a[-", "a[" + p + "+a[]]", "]"},
        {"minus-unknown-1d", "a[-", p + "+zz", "]"},
        {"minus-empty-index-1d", "a[-", "a[]", "]"},
        // a probe at every level: each runs once
        {"probe-each-level-1d", "a[-" + p + "-", "a[]", "]"},
        {"probe-each-level-valid-1d", "a[-" + p + "-", "0", "]"},
        // two dimensions: empty, partial and comma-only indexes
        {"minus-empty-2d", "m[-", "m[" + p + "+m[]]", "]"},
        {"minus-partial-2d", "m[-", p + "+m[1,", "]"},
        {"minus-second-2d", "m[1,-", p + "+m[,]", "]"},
        {"empty-first-2d", "m[,-", p + "+m[]", "]"},
        {"probe-each-level-2d", "m[-" + p + "-", "m[,]", "]"},
        {"partial-valid-2d", "m[-" + p + "-", "m[1]", "]"},
        // alternating arrays, and a level left unclosed
        {"mixed", "a[-m[-", p + "+a[]", "]]"},
        {"unclosed", "a[-", p + "+a[", "]"},
        {"too-many-indexes", "a[-", p + "+a[1,2,3,4]", "]"},
        // index of an index written directly, without an operator
        {"bare-index-1d", "a[", "a[-" + p + "+zz]", "]"},
    };
}

class NestedWork : public ::testing::TestWithParam<bool> {
protected:
    CountingKeltra k;
    void SetUp() override {
        ASSERT_EQ(k.Prepare(), 1);
        k.Ext<EvalState>(EXT_EVAL).compile = GetParam();
        k.InstallProbe();
        for (const char* decl : {"a[10]", "m[3,4]", "x"}) {
            std::vector<char> name(decl, decl + strlen(decl) + 1);
            ASSERT_NE(k.CreateVariable(name.data(), decl[0] == 'a' ? T_INT : T_FLOAT, 1, nullptr), nullptr);
        }
        k.error = 0;
    }
    // Runs f and checks that no probe of the text ran more than once; false
    // when one did (the caller stops before a deeper text, which would
    // take twice as long for each level).
    template <class F> bool Bounded(const std::string& label, const std::string& text, F f) {
        k.runs = 0;
        k.error = 0;
        f();
        EXPECT_LE((size_t)k.runs, Count(text, Probe())) << label;
        return (size_t)k.runs <= Count(text, Probe());
    }
};

TEST_P(NestedWork, EveryPartRunsAtMostOnce) {
    for (const Shape& s : Shapes()) {
        for (int depth = 10; depth <= 40; depth += 10) {
            std::string text = Repeat(s.open, depth) + s.core + Repeat(s.close, depth);
            std::string label = std::string(s.name) + " at depth " + std::to_string(depth);
            if (text.size() > EXPR_TEXT_MAX) continue;
            if (!Bounded(label + " (expression)", text, [&] { k.EvaluateExpression(text.c_str()); })) return;
            // A name as the value of an assignment is looked up whole,
            // with the call fall-back (an argument holds 255 characters).
            if (text.size() >= ARG_TEXT_SIZE - 4) continue;
            if (!Bounded(label + " (name)", text, [&] {
                    std::vector<char> name(text.begin(), text.end());
                    name.push_back(0);
                    k.FindVariable(name.data(), nullptr, 1);
                }))
                return;
            if (!Bounded(label + " (assignment)", text, [&] {
                    std::string line = "x=" + text;
                    std::vector<char> bytes(line.begin(), line.end());
                    bytes.push_back(0);
                    if (k.DecodeLine(k.recA, bytes.data()) == 0) k.Dispatch(k.recA);
                }))
                return;
        }
    }
}

// A valid nesting with a probe at every level: each runs once, and the
// value is what the elements hold (an index holds 255 characters: 30
// levels of this shape fit).
TEST_P(NestedWork, ValidNestingRunsEachLevelOnce) {
    for (int depth = 10; depth <= 30; depth += 10) {
        std::string text = Repeat("a[-" + Probe() + "-", depth) + "0" + Repeat("]", depth);
        k.runs = 0;
        k.error = 0;
        double v = k.EvaluateExpression(text.c_str());
        EXPECT_EQ(k.error, 0) << depth;
        EXPECT_EQ(v, 0.0) << depth;
        EXPECT_EQ(k.runs, depth);
    }
}

// The codes stay what the call fall-back gave them: a name whose record
// matched but whose element could not be selected fails as not found (an
// index out of range keeps its own code).
TEST_P(NestedWork, FailuresKeepTheirCodes) {
    struct Case { std::string text; int code; } cases[] = {
        {"a[-a[]]", ERR_NOT_FOUND},
        {"a[-a[-a[-zz]]]", ERR_NOT_FOUND},
        {"a[-a[1,2,3,4]]", ERR_RANGE},             // a second index of a one-dimensional array
        {"a[-m[-m[,]]]", ERR_NOT_FOUND},
        {"a[-a[-1]]", ERR_RANGE},
        {"m[-m[1,5]]", ERR_RANGE},
        {"a[-a[-0]]", 0},
        {"m[-m[1]+1,-a[2]+3]", 0},
    };
    for (const Case& c : cases) {
        k.error = 0;
        k.EvaluateExpression(c.text.c_str());
        EXPECT_EQ(k.error, c.code) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(CompiledAndRewriting, NestedWork, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "compiled" : "rewriting";
                         });

}  // namespace
