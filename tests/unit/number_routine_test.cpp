// Number routines run as a whole against the same calls run line by line:
// each program runs twice, once with number routines switched off, and
// everything a program or its user could see must agree: the output, the
// error report, the error code and line, the control stack, and the
// values the system variables were left with. The programs are a table of
// shapes and many generated ones.
#include <gtest/gtest.h>
#include <pthread.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "engine/keltra.h"
#include "flow/routine.h"
#include "source.h"

namespace {

// Everything a run leaves visible: ran is what Run returned, top the control stack's top, and
// routinesRan the sum of the ran counters in the routine cache, which stays zero when no cache
// exists.
struct Outcome {
    int ran;
    int error;
    uint32_t line;
    int32_t top;
    std::string out, err;
    int32_t sysInt;
    double sysDouble;
    uint32_t routinesRan;
};

// Copies sizeof(T) bytes out of the variable's data without assuming its alignment; a null
// variable or null data yields a zero T, so a system variable that is absent reads alike in both
// runs.
template <class T> T CellOf(const Variable* v) {
    T x = T();
    if (v && v->data) memcpy(&x, v->data, sizeof x);
    return x;
}

// Runs f on a thread with the engine's own stack, so that the call depth,
// not the native stack, limits a deep recursion in both runs, as it does
// in the engine.
void OnEngineStack(const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_t thread;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    // (size_t)256 << 20 is 268435456 bytes, enough that the engine's call depth, not the native
    // stack, stops a deep recursion.
    ASSERT_EQ(pthread_attr_setstacksize(&attr, (size_t)256 << 20), 0);
    // A lambda without captures converts to the plain function pointer pthread_create takes; it
    // turns the argument back into the std::function and calls it.
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // pthread_create takes a void*, hence the const_cast; body only calls f and never changes it.
    ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&f)), 0);
    // Joining before returning keeps f, and everything it captured by reference from the caller,
    // alive while the thread runs.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

Outcome RunProgram(const std::string& source, bool routines, uint64_t runLimit = 0) {
    std::string tokens;
    std::vector<SourceError> errors;
    // The tokenised image is copied and given a terminating zero byte, while imageSize counts only
    // the tokens.
    EXPECT_TRUE(TokeniseSource(source, &tokens, &errors)) << source;
    std::vector<char> bytes(tokens.begin(), tokens.end());
    bytes.push_back(0);
    // Value-initialised, so routinesRan starts at zero before the cache's counters are added.
    Outcome o{};
    Keltra k;
    k.image = bytes.data();
    k.imageSize = (uint32_t)tokens.size();
    k.runLimit = runLimit;
    EXPECT_EQ(k.Prepare(), 1);
    // The routine switch is the only setting that differs between the two runs of a source.
    Flow(k).numberRoutines = routines;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    OnEngineStack([&] { o.ran = k.Run(); });
    // Flushing moves output still buffered by stdio into the captured stream before it is read.
    fflush(stdout);
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    o.error = k.error;
    o.line = k.currentLine;
    o.top = k.controlTop;
    o.sysInt = CellOf<int32_t>(k.sysInt);
    o.sysDouble = CellOf<double>(k.sysDouble);
    // The off run may have no cache at all; its routinesRan then stays zero.
    if (RoutineCache* c = Flow(k).routines)
        for (auto& entry : c->byLabel) o.routinesRan += entry.second->ran;
    return o;
}

// Runs the source both ways; returns how many calls ran as routines.
uint32_t ExpectSame(const std::string& source, uint64_t runLimit = 0) {
    // The first run has number routines on, the second off; each run builds its own engine, so
    // neither sees state from the other.
    Outcome a = RunProgram(source, true, runLimit);
    Outcome b = RunProgram(source, false, runLimit);
    // With routines off, no call may run as a routine.
    EXPECT_EQ(b.routinesRan, 0u);
    EXPECT_EQ(a.out, b.out) << source;
    EXPECT_EQ(a.err, b.err) << source;
    EXPECT_EQ(a.ran, b.ran) << source;
    EXPECT_EQ(a.error, b.error) << source;
    EXPECT_EQ(a.line, b.line) << source;
    EXPECT_EQ(a.top, b.top) << source;
    EXPECT_EQ(a.sysInt, b.sysInt) << source;
    // Compares bit patterns rather than values, so 0.0 and -0.0 differ and a NaN matches only an
    // identical NaN.
    EXPECT_EQ(memcmp(&a.sysDouble, &b.sysDouble, sizeof a.sysDouble), 0)
        << a.sysDouble << " " << b.sysDouble << "\n" << source;
    return a.routinesRan;
}

struct Shape {
    const char* what;
    const char* source;
    // Whether at least one call must run as a routine (true) or none may (false).
    bool runsAsRoutine;
};

const Shape kShapes[] = {
    {"recursion through the return value",
     "DECLARE fib(n:INT)\nPRINT fib(15)\nPRINT fib(1), \" \", fib(0), \" \", fib(-3)\nEND\n"
     "SUB fib\nIF n < 2 THEN RETURN n\nRETURN fib(n - 1) + fib(n - 2)\n",
     true},
    {"literal, name and expression returns; the system variables after",
     "DECLARE fact(n:INT)\nDECLARE half(x:DOUBLE)\nDEF d: DOUBLE\nd = fact(10)\nPRINT d\n"
     "PRINT half(7)\nPRINT half(half(9))\nEND\n"
     "SUB fact\nIF n < 2 THEN RETURN 1\nRETURN n * fact(n - 1)\n"
     "SUB half\nIF x < 1 THEN RETURN x\nRETURN x / 2\n",
     true},
    {"mutual recursion and several parameters, missing and extra arguments",
     "DECLARE even(n:INT)\nDECLARE odd(n:INT)\nDECLARE add3(a:INT,b:DOUBLE,c:INT)\n"
     "PRINT even(10), odd(7), even(3)\nPRINT add3(1,2,3), \" \", add3(1), \" \", add3(1,2,3,4)\nEND\n"
     "SUB even\nIF n = 0 THEN RETURN 1\nRETURN odd(n - 1)\n"
     "SUB odd\nIF n = 0 THEN RETURN 0\nRETURN even(n - 1)\n"
     "SUB add3\nRETURN a * 100 + b * 10 + c\n",
     true},
    {"fractions and out-of-range values bound to INT parameters",
     "DECLARE f(n:INT)\nDECLARE g(x:DOUBLE)\nDECLARE h(x:DOUBLE)\n"
     "PRINT f(7 / 2), \" \", f(-7 / 2), \" \", g(5)\n"
     "PRINT f(3000000000), \" \", f(2147483647 + 1)\n"
     "PRINT h(2.5), \" \", h(-7.75), \" \", h(3000000000.5), \" \", h(-1e300)\nEND\n"
     "SUB f\nRETURN n\n"
     "SUB g\nRETURN f(x / 2) + f(x * 1000000000)\n"
     "SUB h\nRETURN f(x) * 10 + f(x) * 3\n",
     true},
    {"a whole number binds as its digits: no negative zero",
     "DECLARE z(n:INT)\nDECLARE same(x:DOUBLE)\nPRINT z(0)\nEND\n"
     "SUB z\nRETURN same(n * -1)\n"
     "SUB same\nRETURN x\n",
     true},
    {"division by zero deep in a recursion",
     "DECLARE down(n:INT)\nPRINT down(3)\nPRINT down(40)\nPRINT \"not reached\"\nEND\n"
     "SUB down\nIF n = 20 THEN RETURN 1 / (n - 20)\nIF n < 1 THEN RETURN 0\nRETURN down(n - 1) + 1\n",
     true},
    {"recursion too deep in a condition",
     "DECLARE deep(n:INT)\nPRINT deep(100)\nPRINT deep(5000)\nEND\n"
     "SUB deep\nIF n < 1 THEN RETURN 0\nIF deep(n - 1) < 0 THEN RETURN 1\nRETURN n\n",
     true},
    {"recursion too deep in a return value",
     "DECLARE deep(n:INT)\nPRINT deep(2000)\nPRINT deep(2100)\nEND\n"
     "SUB deep\nIF n < 1 THEN RETURN 0\nRETURN deep(n - 1) + 1\n",
     true},
    {"called from a subroutine with locals, and from a loop",
     "DECLARE sq(n:INT)\nDECLARE outer(m:INT)\nDEF i, s: INT\nFOR i,1,200\ns = s + sq(i)\nNEXT i\n"
     "PRINT s\nPRINT outer(12)\nEND\n"
     "SUB sq\nRETURN n * n\n"
     "SUB outer\nDEF t: INT\nt = sq(m) + 1\nRETURN t + sq(m + 1)\n",
     true},
    {"a parameter with a global's name; a global read is no routine",
     "DECLARE p(s:INT)\nDECLARE q(n:INT)\nDEF s: INT\ns = 1000\nPRINT p(5)\nPRINT q(5)\ns = 7\nPRINT q(5)\nEND\n"
     "SUB p\nRETURN s * 2\n"
     "SUB q\nRETURN n + s\n",
     true},
    {"shapes that are no number routines",
     "DECLARE a(n:INT)\nDECLARE b(n:INT)\nDECLARE c(n:INT)\nDECLARE d(t:STRING)\n"
     "PRINT a(3), b(3), c(3), d(\"x\")\nEND\n"
     "SUB a\nPRINT \"in a\"\nRETURN n\n"
     "SUB b\nIF n < 2 THEN RETURN 1 ELSE RETURN 2\n"
     "SUB c\nIF n < 2\nRETURN 1\nENDIF\nRETURN n * 2\n"
     "SUB d\nRETURN t + \"y\"\n",
     false},
    {"a call of a subroutine that does not exist, at depth",
     "DECLARE f(n:INT)\nPRINT f(1)\nPRINT f(4)\nEND\n"
     "SUB f\nIF n > 3 THEN RETURN nowhere(n)\nIF n < 1 THEN RETURN 0\nRETURN f(n - 1)\n",
     false},
    {"a text argument to an INT parameter",
     "DECLARE f(n:INT)\nPRINT f(2)\nPRINT f(\"two\")\nEND\n"
     "SUB f\nRETURN n + 1\n",
     true},
    {"negated calls, nested calls and calls in conditions",
     "DECLARE f(n:INT)\nDECLARE g(n:INT)\nPRINT -f(3), \" \", f(f(2)), \" \", g(6)\nEND\n"
     "SUB f\nRETURN n * 3 - 1\n"
     "SUB g\nIF f(n - 1) > 10 THEN RETURN -f(n) + g(n - 1)\nRETURN (n + 1) * -(n - 4)\n",
     true},
};

TEST(NumberRoutine, ShapesRunAsLineByLine) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.what);
        uint32_t ran = ExpectSame(s.source);
        // Checks not only that both runs agree but that the routine path was really taken, or
        // really declined.
        if (s.runsAsRoutine) EXPECT_GT(ran, 0u);
        else EXPECT_EQ(ran, 0u);
    }
}

// The fuzzing build's line bound ends both runs at the same line.
TEST(NumberRoutine, LineBoundMetAtTheSameLine) {
    const char* source =
        "DECLARE fib(n:INT)\nDEF i: INT\nFOR i,1,30\nPRINT fib(i)\nNEXT i\nEND\n"
        "SUB fib\nIF n < 2 THEN RETURN n\nRETURN fib(n - 1) + fib(n - 2)\n";
    // Each bound cuts the run at a different point, from the first few lines to deep inside the
    // later, larger fib calls.
    for (uint64_t limit : {50u, 400u, 5000u, 100000u}) {
        SCOPED_TRACE(limit);
        ExpectSame(source, limit);
    }
}

// Generated routines: each calls only itself (with a smaller first
// argument under a guard) and the routines after it, so every run ends.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng(seed) {}
    std::string Program();

private:
    std::mt19937 rng;
    // current is the routine whose body is being generated; Atom and Call read its parameter list.
    int routines = 0, current = 0;
    // Entries are "a:INT" or "b:DOUBLE"; the first is always a:INT.
    std::vector<std::vector<std::string>> params;   // name:type of each routine
    // Returns a value in [0, n); n must be positive.
    int Pick(int n) { return (int)(rng() % (uint32_t)n); }
    std::string Atom(int depth);
    std::string Expr(int depth);
    std::string Call(int depth);
};

std::string Generator::Atom(int depth) {
    // Past depth 2 only cases 0 to 2 can be picked, all leaves, so nesting stops. At depth 2 or
    // less, cases 5 and 6 fall to the default and make a call: Pick(8) giving 5 returns Call(depth
    // + 1).
    switch (Pick(depth > 2 ? 3 : 8)) {
    case 0: return std::to_string(Pick(12));
    case 1: {
        const std::string& p = params[current][Pick((int)params[current].size())];
        // Strips the type, so "b:DOUBLE" becomes "b".
        return p.substr(0, p.find(':'));
    }
    case 2: {
        // Fractions and values outside the INT range, which the INT parameters of the called
        // routine must bind.
        static const char* odd[] = {"0.5", "2.25", "1000000", "3000000000", "-1", "7"};
        return odd[Pick(6)];
    }
    case 7: return std::to_string(Pick(5));
    case 3: return "(" + Expr(depth + 1) + ")";
    case 4: return "-(" + Expr(depth + 1) + ")";
    default: return Call(depth + 1);
    }
}

std::string Generator::Expr(int depth) {
    // Includes / and %, so a zero divisor can appear.
    static const char* ops[] = {" + ", " - ", " * ", " / ", " % ", " < ", " > ", " = ", " <= ", " <> "};
    std::string e = Atom(depth);
    // Adds zero to two further operands, the operators chosen at random.
    for (int n = Pick(3); n > 0; n--) e += ops[Pick(10)] + Atom(depth);
    return e;
}

// Itself with a first argument one or two less, or a later routine.
std::string Generator::Call(int depth) {
    // Picks the routine itself or one after it, never an earlier one; with 3 routines and current
    // 1, target is 1 or 2.
    int target = current + Pick(routines - current);
    std::string args;
    // One fewer, as many, or one more arguments than parameters, so missing and extra arguments
    // occur.
    int count = (int)params[target].size() + Pick(3) - 1;
    // A zero count becomes 1 three times in four; the rest keep an empty list.
    if (count == 0) count = Pick(4) ? 1 : 0;       // an empty list is no routine's call
    for (int i = 0; i < count; i++) {
        if (i) args += ",";
        if (i == 0 && target == current) {
            const std::string& p = params[current][0];
            // A self-call passes "a - 1" or "a - 2" first, so a shrinks towards the guard on the
            // body's first line.
            args += p.substr(0, p.find(':')) + " - " + std::to_string(1 + Pick(2));
        } else {
            args += Expr(depth + 1);
        }
    }
    return "r" + std::to_string(target) + "(" + args + ")";
}

std::string Generator::Program() {
    // One to three routines, each with one to three parameters named from a.
    routines = 1 + Pick(3);
    params.assign(routines, {});
    std::string head, subs;
    for (int r = 0; r < routines; r++) {
        int n = 1 + Pick(3);
        std::string list;
        for (int i = 0; i < n; i++) {
            // The first parameter is always INT; the others are INT or DOUBLE with even odds.
            std::string p = std::string(1, (char)('a' + i)) + (i == 0 || Pick(2) ? ":INT" : ":DOUBLE");
            params[r].push_back(p);
            list += (i ? "," : "") + p;
        }
        head += "DECLARE r" + std::to_string(r) + "(" + list + ")\n";
    }
    // Generated from the last routine down, each body is prepended to subs, so the routines still
    // appear in order r0, r1 and so on.
    for (current = routines - 1; current >= 0; current--) {
        std::string body = "SUB r" + std::to_string(current) + "\n";
        // The guard is the first line, so a self-call returns once a drops below 1 or 2 and then
        // calls itself no further.
        body += "IF a < " + std::to_string(1 + Pick(2)) + " THEN RETURN " + (Pick(2) ? "a" : Expr(3)) + "\n";
        // Zero to two further conditional returns before the final one.
        for (int n = Pick(3); n > 0; n--) body += "IF " + Expr(1) + " THEN RETURN " + Expr(1) + "\n";
        body += "RETURN " + Expr(0) + "\n";
        subs = body + subs;
    }
    // i runs from -2 to 9, twelve passes, so first arguments include negatives that meet the guard
    // at once.
    std::string main = head + "DEF i: INT\nFOR i,-2,9\n";
    for (int r = 0; r < routines; r++) {
        main += "PRINT r" + std::to_string(r) + "(i";
        for (size_t p = 1; p < params[r].size(); p++) {
            bool fraction = params[r][p].find("DOUBLE") != std::string::npos && Pick(2);
            // Arguments range over -2 to 6, and a DOUBLE parameter gets a ".75" fraction half the
            // time.
            main += "," + std::to_string(Pick(9) - 2) + (fraction ? ".75" : "");
        }
        main += ")\n";
    }
    return main + "NEXT i\nEND\n" + subs;
}

TEST(NumberRoutine, GeneratedRoutinesRunAsLineByLine) {
    int programs = 0, withRoutines = 0;
    // Fixed seeds make each program the same on every run; programs counts only the seeds whose
    // runs completed.
    for (uint32_t seed = 1; seed <= 250; seed++, programs++) {
        Generator g(seed);
        std::string source = g.Program();
        SCOPED_TRACE(source);
        if (ExpectSame(source) > 0) withRoutines++;
        // Stops at the first failing program, so the trace shows only that source.
        if (HasFailure()) break;
    }
    // Many generated calls meet a fraction or a zero divisor somewhere and
    // decline; most programs still run some as routines.
    EXPECT_GT(withRoutines, programs / 2) << withRoutines;
}

}  // namespace
