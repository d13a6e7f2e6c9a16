// The text and list helpers: growth policy, bounded copy, search outside
// quotes and brackets, and the two lists.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "engine/text.h"

// Unit tests check the engine's text helpers by their visible results: the grow policy behind
// GrowText's capacity, including sources that point into its own buffer, the copy and search
// routines on edge inputs, and the two lists as they are filled, emptied and filled again. Each
// test builds its objects fresh, so no state passes between tests.
TEST(GrowText, GrowsByTheFixedPolicy) {
    GrowText t;
    EXPECT_EQ(t.Capacity(), 0u);
    EXPECT_STREQ(t.Text(), "");
    t.Assign("0123456789");
    EXPECT_EQ(t.Capacity(), 111u);
    std::string s110(110, 'a'), s111(111, 'b');
    t.Assign(s110.c_str());
    // 110 characters plus the terminator need exactly 111 bytes, so the buffer is kept; 111
    // characters need 112, and the capacity jumps to 212.
    EXPECT_EQ(t.Capacity(), 111u);
    t.Assign(s111.c_str());
    EXPECT_EQ(t.Capacity(), 212u);
    EXPECT_EQ(t.Text(), s111);
    // A null source empties the text but keeps the buffer already grown.
    t.Assign(nullptr);
    EXPECT_STREQ(t.Text(), "");
    EXPECT_EQ(t.Capacity(), 212u);
}

TEST(GrowText, AppendKeepsTheTextAndItsOwnParts) {
    GrowText t;
    t.Append("abc");
    EXPECT_STREQ(t.Text(), "abc");
    EXPECT_EQ(t.Capacity(), 104u);
    t.Append(nullptr);
    // The source lies inside the buffer being appended to; "abc" plus "bc" gives "abcbc".
    t.Append(t.Text() + 1);            // a part of itself
    EXPECT_STREQ(t.Text(), "abcbc");
    std::string big(300, 'x');
    t.Append(big.c_str());
    EXPECT_EQ(std::string(t.Text()), "abcbc" + big);
    // The text is 5 + 300 = 305 characters, so the part from offset 290 holds the last 15 'x's.
    t.Assign(t.Text() + 290);          // a part of itself again
    EXPECT_EQ(std::string(t.Text()), std::string(15, 'x'));
    GrowText u;
    u.AssignFrom(t);
    EXPECT_STREQ(u.Text(), t.Text());
    // The copy gets a buffer of its own, not a shared pointer.
    EXPECT_NE(u.buf, t.buf);
    GrowText empty;
    u.AssignFrom(empty);
    EXPECT_STREQ(u.Text(), "");
}

TEST(GrowText, CharReserveTrimFree) {
    GrowText t;
    t.AssignChar('q');
    EXPECT_STREQ(t.Text(), "q");
    EXPECT_EQ(t.Capacity(), 4u);
    // A request the current capacity already covers returns it unchanged; a larger one grows the
    // buffer and keeps the text.
    EXPECT_EQ(t.Reserve(3), 4u);
    EXPECT_EQ(t.Reserve(10), 110u);
    EXPECT_STREQ(t.Text(), "q");
    t.Assign("a b \t\r\n x  \t \r\n");
    // Only trailing blanks, tabs and line ends go; those inside the text stay.
    t.TrimRight();
    EXPECT_STREQ(t.Text(), "a b \t\r\n x");
    t.Free();
    EXPECT_EQ(t.buf, nullptr);
    EXPECT_EQ(t.Capacity(), 0u);
}

TEST(CopyBounded, CopiesAtMostKAndAlwaysTerminates) {
    char dst[16];
    memset(dst, '#', sizeof dst);
    // The count of 3 copies three characters and then a terminator, so the target must hold count
    // plus one bytes.
    EXPECT_EQ(CopyBounded(dst, "0123456789", 3), dst);
    EXPECT_STREQ(dst, "012");
    memset(dst, '#', sizeof dst);
    CopyBounded(dst, "ab", 5);
    EXPECT_STREQ(dst, "ab");
    memset(dst, '#', sizeof dst);
    CopyBounded(dst, "xyz", 0);       // only the first character, no terminator
    EXPECT_EQ(dst[0], 'x');
    EXPECT_EQ(dst[1], '#');
    // A negative count acts as zero and still returns the target.
    EXPECT_EQ(CopyBounded(dst, "xyz", -1), dst);
    EXPECT_EQ(dst[0], 'x');
    // A null target or a null source makes the call return null.
    EXPECT_EQ(CopyBounded(nullptr, "a", 2), nullptr);
    EXPECT_EQ(CopyBounded(dst, nullptr, 2), nullptr);
}

TEST(FindOutside, SkipsQuotesBracketsAndParentheses) {
    struct Case { const char* text; char ch; bool brackets, parens; int at; };
    const Case cases[] = {
        {"\"a,b\"", ',', true, true, -1},
        {"\"a,b\",c", ',', true, true, 5},
        {"a[1,2],b", ',', true, false, 6},
        {"a[1,2],b", ',', false, false, 3},
        {"f(1,2),b", ',', false, true, 6},
        {"f(1,2),b", ',', true, false, 3},
        {"\"[\",x", ',', true, true, 3},     // brackets in quotes do not count
        {"ab\"cd\"", '"', true, true, 2},     // a quote is found before it toggles
        {"abc", 'z', true, true, -1},
    };
    for (const Case& c : cases) {
        char buf[32];
        strcpy(buf, c.text);
        char* p = FindOutside(buf, c.ch, c.brackets, c.parens);
        // A found pointer becomes its offset in the buffer, and a null result becomes -1.
        EXPECT_EQ(p ? (int)(p - buf) : -1, c.at) << c.text;
    }
    EXPECT_EQ(FindOutside(nullptr, ',', true, true), nullptr);
}

TEST(CharacterRoutines, BlanksAndCase) {
    char text[] = " \t x";
    EXPECT_EQ(SkipBlanks(text), text + 3);
    EXPECT_EQ(SkipBlanks((char*)nullptr), nullptr);
    EXPECT_TRUE(IsBlank('\t'));
    // A carriage return is not a blank, though a tab is.
    EXPECT_FALSE(IsBlank('\r'));
    EXPECT_TRUE(IsWhite('\v'));
    EXPECT_EQ(CompareNoCase("Label", "LABEL"), 0);
    EXPECT_NE(CompareNoCase("lab", "label"), 0);
}

TEST(NamedValueList, FirstEqualNameAndReplace) {
    NamedValueList l;
    int32_t v = 0;
    EXPECT_FALSE(l.Find("A", &v));
    l.Set("A", 1);
    l.Set("B", 2);
    l.Set("A", 3);
    EXPECT_TRUE(l.Find("A", &v));
    // Setting a name that is already present replaces its value and adds no node, so two nodes
    // remain.
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(l.Find("a", &v));     // names compare exactly
    int nodes = 0;
    for (NamedValueList::Node* n = l.head; n; n = n->next) nodes++;
    EXPECT_EQ(nodes, 2);
    l.Clear();
    EXPECT_FALSE(l.Find("B", &v));
}

TEST(PtrList, BothEndsAcrossBlocks) {
    PtrList l(3);
    int items[10];
    // With blocks of 3, these 10 items and the later head item, 11 in all, fill four blocks.
    for (int i = 0; i < 10; i++) l.AddTail(&items[i]);
    l.AddHead(&items[0]);
    EXPECT_EQ(l.Count(), 11);
    EXPECT_EQ(l.Head(), &items[0]);
    EXPECT_EQ(l.Tail(), &items[9]);
    EXPECT_EQ(l.RemoveTail(), &items[9]);
    EXPECT_EQ(l.RemoveHead(), &items[0]);
    EXPECT_EQ(l.RemoveHead(), &items[0]);
    int n = 0;
    for (PtrList::Node* node = l.head; node; node = node->next) EXPECT_EQ(node->p, &items[++n]);
    // After one tail and two head removals, items 1 to 8 remain in order.
    EXPECT_EQ(n, 8);
    while (l.Count()) l.RemoveHead();
    // Removing from an empty list returns null at either end.
    EXPECT_EQ(l.RemoveHead(), nullptr);
    EXPECT_EQ(l.RemoveTail(), nullptr);
    l.AddHead(&items[1]);               // usable again after every block went
    EXPECT_EQ(l.Tail(), &items[1]);
}

// A list that empties keeps a single block for the next fill and gives
// more back; either way it fills again in order (the sanitizer build
// sees any node used after its block went).
TEST(PtrList, EmptiedAndFilledAgain) {
    PtrList l(2);
    int items[5];
    for (int round = 0; round < 3; round++) {
        int fill = round == 1 ? 5 : 2;     // one block, then three, then one
        for (int i = 0; i < fill; i++) l.AddTail(&items[i]);
        EXPECT_EQ(l.Count(), fill);
        // Removing from the tail hands the items back in reverse order of adding.
        for (int i = fill - 1; i >= 0; i--) EXPECT_EQ(l.RemoveTail(), &items[i]);
        EXPECT_EQ(l.Count(), 0);
        EXPECT_EQ(l.head, nullptr);
        EXPECT_EQ(l.tail, nullptr);
    }
}
