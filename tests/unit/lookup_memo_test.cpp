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
    // As a kept line or a compiled name takes a record: through the memo
    // of its one text, the whole lookup where the memo cannot tell.
    Outcome LookFresh(const std::string& text, NameMemo* memo) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        k.error = 0;
        Variable* v = k.FreshVariable(buf.data(), memo, true);
        if (!v) v = k.FindVariable(buf.data(), nullptr, 0);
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

// Also what a line binds from the memo is what the lookup finds.
void ExpectSameFresh(Memo& t, const std::string& site, NameMemo* memo, int step) {
    Outcome a = t.LookFresh(site, memo);
    ExpectOutcome(a, t.Look(site, nullptr), "fresh " + site, step);
    if (Variable* bound = t.k.PlainNumber(*memo)) ASSERT_EQ(bound, t.Look(site, nullptr).v) << "step " << step;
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
    std::vector<NameMemo> freshMemos(sites.size(), NameMemo{});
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
            ExpectSameFresh(*this, sites[i], &freshMemos[i], step);
        }
    }
    while (!heads.empty()) {
        LeaveScope(k, heads.back());
        heads.pop_back();
    }
}

// A name that a subroutine's chain does not have is the global's, also
// in the next call's chain, until a chain has a record of that name or
// the globals change; an index name is looked up on its own.
TEST_F(Memo, GlobalBehindTheChainHoldsWhileTheChainLacksTheName) {
    ASSERT_NE(Create("g", T_INT), nullptr);
    ASSERT_NE(Create("a[4]", T_INT), nullptr);
    ASSERT_NE(Create("i", T_INT), nullptr);
    SetInt("i", 3);
    enum Action { ENTER, LEAVE, LOCAL_G, LOCAL_I, DELETE_G, GLOBAL_G };
    struct Step {
        Action action;
        bool localG;       // "g" then names the chain's record
    };
    const Step steps[] = {
        {ENTER, false},    {LEAVE, false},   {ENTER, false},  {ENTER, false},  {LOCAL_G, true},
        {LOCAL_I, true},   {LEAVE, false},   {LEAVE, false},  {ENTER, false},  {DELETE_G, false},
        {GLOBAL_G, false}, {ENTER, false},   {LOCAL_G, true}, {LEAVE, false},  {LEAVE, false},
    };
    const char* sites[] = {"g", "a[i]", "a[2]", "i"};
    NameMemo memos[4] = {}, fresh[4] = {};
    std::vector<Variable*> heads;
    for (int n = 0; n < (int)(sizeof steps / sizeof steps[0]); n++) {
        const Step& st = steps[n];
        switch (st.action) {
        case ENTER:
            heads.push_back(NewListHead());
            ASSERT_NE(heads.back(), nullptr);
            EnterScope(k, heads.back());
            break;
        case LEAVE:
            LeaveScope(k, heads.back());
            heads.pop_back();
            break;
        case LOCAL_G: ASSERT_NE(Create("g", T_DOUBLE), nullptr); break;
        case LOCAL_I:
            ASSERT_NE(Create("i", T_INT), nullptr);
            SetInt("i", 1);
            break;
        case DELETE_G: {
            Outcome o = Look("g", nullptr);
            ASSERT_NE(o.v, nullptr);
            k.DeleteVariable(nullptr, o.v);
            break;
        }
        case GLOBAL_G: {
            char decl[] = "g";
            ASSERT_NE(k.CreateVariable(decl, T_INT, 1, static_cast<Variable*>(k.scopeList.Head())), nullptr);
            break;
        }
        }
        k.error = 0;
        for (int i = 0; i < 4; i++) {
            ExpectSame(*this, sites[i], &memos[i], n);
            ExpectSameFresh(*this, sites[i], &fresh[i], n);
        }
        Outcome g = Look("g", nullptr);
        if (st.action == DELETE_G) {
            EXPECT_EQ(g.v, nullptr) << n;
            continue;
        }
        ASSERT_NE(g.v, nullptr) << n;
        EXPECT_EQ(g.v->type, st.localG ? T_DOUBLE : T_INT) << n;
        EXPECT_EQ(k.PlainNumber(memos[0]), g.v) << n;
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
