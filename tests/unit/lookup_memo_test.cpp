// Remembered lookups (FindVariableMemo, FindGlobalMemo) against fresh ones:
// through random declarations (in the current chain and among the globals
// while a subroutine's chain is current), deletions, subroutine chains
// entered and left, and index values that change, every site with its
// memo must find the record, the element and the error code that
// FindVariable finds at that moment.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "data/data_state.h"
#include "engine/keltra.h"
#include "flow/flow.h"

namespace {

struct Outcome {
    Variable* v;
    unsigned char* data;
    unsigned char error;
};

struct Memo : ::testing::Test {
    Keltra k;
    void SetUp() override { ASSERT_EQ(k.Prepare(), 1); }
    Variable* Create(const std::string& decl, int type) {
        std::vector<char> buf(decl.begin(), decl.end());
        buf.push_back(0);
        k.error = 0;
        Variable* v = k.CreateVariable(buf.data(), type, 1, nullptr);
        k.error = 0;
        return v;
    }
    Outcome Look(const std::string& text, NameMemo* memo) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        k.error = 0;
        Variable* v = memo ? k.FindVariableMemo(buf.data(), memo, 0) : k.FindVariable(buf.data(), nullptr, 0);
        return {v, v ? v->data : nullptr, k.error};
    }
    Outcome LookGlobal(const std::string& text, GlobalMemo* memo) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        k.error = 0;
        Variable* v = k.FindGlobalMemo(buf.data(), memo);
        return {v, v ? v->data : nullptr, k.error};
    }
    void SetInt(const char* name, int32_t value) {
        Outcome o = Look(name, nullptr);
        if (o.v && o.v->type == T_INT && o.v->data) memcpy(o.v->data, &value, sizeof value);
    }
};

// A remembered lookup (a) against a fresh one (b) of the same site.
void ExpectOutcome(const Outcome& a, const Outcome& b, const std::string& site, int step) {
    ASSERT_EQ(a.v, b.v) << "step " << step << " site " << site;
    ASSERT_EQ(a.data, b.data) << "step " << step << " site " << site;
    ASSERT_EQ(a.error, b.error) << "step " << step << " site " << site;
}

void ExpectSame(Memo& t, const std::string& site, NameMemo* memo, int step) {
    Outcome a = t.Look(site, memo);
    ExpectOutcome(a, t.Look(site, nullptr), site, step);
}

void ExpectSameGlobal(Memo& t, const std::string& site, GlobalMemo* memo, int step) {
    Outcome a = t.LookGlobal(site, memo);
    ExpectOutcome(a, t.Look(site, nullptr), "global " + site, step);
}

TEST_F(Memo, AgreesWithFreshLookupsThroughChurn) {
    const std::vector<std::string> sites = {
        "n1", "N1", " n1 ", "n2", "arr", "arr[1]", "arr[ 3 ]", "arr[n1]", "ARR[n2]", "arr[9]",
        "arr[010]", "s", "s[2]", "n1.x", "arr[n1+1]", "d", "arr[d]",
    };
    std::vector<NameMemo> memos(sites.size(), NameMemo{});
    std::vector<GlobalMemo> globalMemos(sites.size(), GlobalMemo{});
    std::vector<Variable*> heads;
    std::mt19937 rng(2024);
    const char* names[] = {"n1", "n2", "arr", "s", "d"};
    for (int step = 0; step < 3000; step++) {
        std::string name = names[rng() % 5];
        switch (rng() % 8) {
        case 0:
            Create(name == "arr" ? "arr[5]" : name == "s" ? "s" : name,
                   name == "s" ? T_STRING : name == "d" ? T_DOUBLE : T_INT);
            break;
        case 1:
            Create(name + "[4]", rng() % 2 ? T_INT : T_DOUBLE);
            break;
        case 2: {
            Outcome o = Look(name, nullptr);
            if (o.v && !IsStaticRecord(k, o.v)) k.DeleteVariable(nullptr, o.v);
            k.error = 0;
            break;
        }
        case 3:
            if (heads.size() < 4) {
                Variable* head = NewListHead();
                ASSERT_NE(head, nullptr);
                EnterScope(k, head);
                heads.push_back(head);
            }
            break;
        case 4:
            if (!heads.empty()) {
                LeaveScope(k, heads.back());
                heads.pop_back();
            }
            break;
        case 5:
            // A global made while a subroutine's chain is current (as a
            // library function's record is).
            if (!heads.empty() && k.scopeList.Head()) {
                std::string decl = name == "arr" ? "arr[5]" : name;
                std::vector<char> buf(decl.begin(), decl.end());
                buf.push_back(0);
                k.CreateVariable(buf.data(), T_INT, 1, static_cast<Variable*>(k.scopeList.Head()));
                k.error = 0;
            }
            break;
        default:
            SetInt("n1", (int32_t)(rng() % 7) - 1);
            SetInt("n2", (int32_t)(rng() % 7));
            break;
        }
        for (size_t i = 0; i < sites.size(); i++) {
            ExpectSame(*this, sites[i], &memos[i], step);
            ExpectSameGlobal(*this, sites[i], &globalMemos[i], step);
        }
    }
    while (!heads.empty()) {
        LeaveScope(k, heads.back());
        heads.pop_back();
    }
}

// A memo is taken only for the text it was made for: the same memo with
// another text finds what that text names.
TEST_F(Memo, FollowsTheTextOfItsSite) {
    ASSERT_NE(Create("a", T_INT), nullptr);
    ASSERT_NE(Create("b", T_INT), nullptr);
    ASSERT_NE(Create("c[3]", T_INT), nullptr);
    NameMemo memo{};
    const char* texts[] = {"a", "b", "c[2]", "c[1]", "a", "c", "zz", "b"};
    for (const char* text : texts) {
        Outcome a = Look(text, &memo);
        Outcome b = Look(text, nullptr);
        EXPECT_EQ(a.v, b.v) << text;
        EXPECT_EQ(a.data, b.data) << text;
        EXPECT_EQ(a.error, b.error) << text;
    }
}

}  // namespace
