#!/bin/bash
# The build-time checks: every trap that the engine would take silently,
# or report only as a number at run time, is an error or a warning with
# the right form, at its line and column.
# usage: front_end_checks.sh KELTRA KELTRA_RT
set -u
keltra=$1 rt=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
fail=0

# SOURCE => the whole of keltra build's standard error. SOURCE is printf
# text; a build with an error must fail and leave no executable, one with
# warnings only must succeed.
while IFS= read -r line; do
    [ -z "$line" ] || [ "${line:0:1}" = "#" ] && continue
    src=${line%% => *} want=$(printf '%b' "${line#* => }")
    printf '%b\n' "$src" >t.kb
    rm -f t.exe
    got=$("$keltra" build --engine "$rt" t.kb -o t.exe 2>&1)
    status=$?
    # an error case is about its errors; warnings of the fragment are noise
    case $want in *": error: "*) got=$(echo "$got" | grep -v ': warning: ') ;; esac
    if [ "$got" != "$want" ]; then
        echo "FAIL: $src"
        echo "  got:  $got"
        echo "  want: $want"
        fail=1
    fi
    case $want in
    *": error: "*) [ $status -ne 0 ] && [ ! -e t.exe ] || { echo "FAIL: $src built despite its error"; fail=1; } ;;
    *) [ $status -eq 0 ] && [ -e t.exe ] || { echo "FAIL: $src did not build"; fail=1; } ;;
    esac
done <<'CASES'
# Blocks
x = 12\nIF x >= 10 THEN\nPRINT x\nENDIF => t.kb:2:12: error: THEN ends the line, so the block below always runs; a block IF has no THEN: IF x >= 10 ... ENDIF
x = 1\nIF x > 1\nPRINT x\nELSEIF x > 2\nENDIF => t.kb:4:1: error: there is no ELSEIF; write ELSE, then IF ... on its own line, and close the inner IF with its own ENDIF
x = 1\nIF x > 1\nPRINT x\nELSE IF x > 2\nENDIF => t.kb:4:6: error: ELSE IF does not chain; put IF on its own line after ELSE and close it with its own ENDIF
x = 1\nIF x > 1\nPRINT x\nEND IF => t.kb:4:1: error: END IF is written as one word here: ENDIF
DEF i: INT\nFOR i, 1, 3\nPRINT i => t.kb:2:1: error: this FOR has no NEXT
DEF i, j: INT\nFOR i, 1, 3\nFOR j, 1, 3\nNEXT i\nNEXT i => t.kb:4:6: error: NEXT i closes the loop of line 3, whose variable is j
DEF i: INT\nFOR i, 1, 3\nPRINT i\nNEXT => t.kb:4:1: error: NEXT names its loop variable: NEXT i
x = 1\nWHILE x < 3\nx = x + 1\nNEXT x => t.kb:4:1: error: NEXT closes a FOR, but the WHILE of line 2 is still open; close it with WEND first
x = 1\nWEND => t.kb:2:1: error: WEND without its WHILE
x = 1\nSELECT x\nCASE 1\nPRINT x => t.kb:2:1: error: this SELECT has no ENDSELECT
x = 1\nCASE 1 => t.kb:2:1: error: CASE outside a SELECT block
x = 1\nREPEAT\nx = x + 1 => t.kb:2:1: error: this REPEAT has no UNTIL
DECLARE f(n: INT)\nf 1\nEND\nSUB f\nPRINT n => t.kb:4:1: error: SUB f has no RETURN
x = 1\nIF x > 0\nSUB f\nRETURN\nENDIF => t.kb:3:1: error: a subroutine cannot start inside the IF of line 2; close it with ENDIF first
TYPE rec\nDEF a: INT\nPRINT 1\nENDTYPE => t.kb:3:1: error: a user type holds only DEF lines up to ENDTYPE
# Operators that other dialects have
PRINT 10 MOD 3 => t.kb:1:10: error: MOD is no operator here; the remainder is written a % b
PRINT 2 ** 3 => t.kb:1:9: error: ** is no operator; a power is written a ^ b
PRINT 7 \\ 2 => t.kb:1:9: error: \\ is no operator; whole-number division is TRUNCATE(a / b)
x = 1\nIF x > 1 AND x < 5 THEN PRINT x => t.kb:2:10: error: AND is no operator here; both conditions: (a) & (b), each comparison gives 1 or 0
x = 1\nIF x < 1 OR x > 5 THEN PRINT x => t.kb:2:10: error: OR is no operator here; either condition: (a) | (b), each comparison gives 1 or 0
x = 1\nIF NOT x THEN PRINT x => t.kb:2:4: error: NOT is no operator here; write x = 0 for a truth value, BITNOT(x) for the bits
x = 1\nIF x == 1 THEN PRINT x => t.kb:2:6: error: == is no operator; equality is one =
x = 1\nIF x != 1 THEN PRINT x => t.kb:2:6: error: != is no operator; not equal is written a <> b
a = 1\nb = 2\nPRINT a b => t.kb:3:9: error: an operator or comma is missing between a and b
x = 2\nPRINT (x + 1) 3 => t.kb:2:15: error: an operator or comma is missing between ) and 3
x = 2\nPRINT x + => t.kb:2:9: error: the expression ends with the operator +
x = 2\nPRINT (x + 1 => t.kb:2:7: error: this ( is never closed
DEF i: INT\nFOR i = 1 TO 3\nNEXT i => t.kb:2:7: error: FOR separates its parts with commas; write: FOR i, 1, 3
DEF i: INT\nFOR i = 10 TO 0 STEP -2\nNEXT i => t.kb:2:7: error: FOR separates its parts with commas; write: FOR i, 10, 0, -2
# Argument counts and kinds
x = SIN(1, 2) => t.kb:1:5: error: SIN takes 1 argument, not 2; write: SIN(x)
x = SUBSTRING("abc") => t.kb:1:5: error: SUBSTRING takes 2 or 3 arguments, not 1; write: SUBSTRING(text, start [, length])
SETDECIMALS => t.kb:1:1: error: SETDECIMALS takes 1 argument, not 0; write: SETDECIMALS digits
DEF f: FILE\nOPENFILE f, "data.csv" => t.kb:2:1: error: OPENFILE takes 3 arguments, not 2; write: OPENFILE filevariable, "name", "R" | "W" | "A"
OPENFILE 1, "data.csv", "R" => t.kb:1:10: error: OPENFILE wants a file variable here, not the number 1; declare one with DEF f: FILE (BFILE for records) and write OPENFILE f, ...
DEF n: INT\nCLOSEFILE n => t.kb:2:11: error: CLOSEFILE wants a FILE or BFILE variable; n is INT; declare one with DEF f: FILE (BFILE for records) and write CLOSEFILE f, ...
DECLARE add(a: INT, b: INT)\nadd 1\nEND\nSUB add\nRETURN a + b => t.kb:2:1: error: add is declared with 2 parameters and called with 1 argument
DECLARE add(a: INT, b: INT)\nPRINT add(1, 2, 3)\nEND\nSUB add\nRETURN a + b => t.kb:2:7: error: add is declared with 2 parameters and called with 3 arguments
DECLARE add(a: INT, b: INT)\nGOSUB add, 1\nEND\nSUB add\nRETURN a + b => t.kb:2:7: error: add is declared with 2 parameters and called with 1 argument
DEF s: STRING\ns = "abc"\nPRINT LEN(s) => t.kb:3:7: error: LEN is no function here; write SIZEOF(text)
DEF s: STRING\ns = "abc"\nPRINT MID$(s, 2, 1) => t.kb:3:7: error: MID$ is no function here; write SUBSTRING(text, start, length)
DEF a[3]: INT\nPRINT a(1) => t.kb:2:7: error: an element is written with brackets: a[1]
# Text against number, where both kinds are known
DEF n: INT\nn = 3\nPRINT "Total: " + n => t.kb:3:17: error: a text and a number do not mix under +; make the number a text with NUMBERTOTEXT(n), or the text a number with TEXTTODOUBLE("Total: ")
DEF s: STRING\ns = "1"\nIF s = 1 THEN PRINT s => t.kb:3:6: error: a text and a number do not mix under =; make the number a text with NUMBERTOTEXT(1), or the text a number with TEXTTODOUBLE(s)
DEF n: INT\nn = "5"\nPRINT n => t.kb:2:5: error: n holds a number and a text does not convert to it; write n = TEXTTODOUBLE("5")
DEF s: STRING\ns = 5\nPRINT s => t.kb:2:5: error: s holds a text and a number does not convert to it; write s = NUMBERTOTEXT(5)
DEF c: CHAR\nc = "a"\nPRINT c + 1, "x" + NUMBERTOTEXT(2), "a" + "b" = "ab" => 
DECLARE f(n: STRING)\nn = 5\nPRINT n + 1\nf "a"\nEND\nSUB f\nPRINT n + "b"\nRETURN => 
PRINT "Hello, " & "world" => t.kb:1:17: error: & works on the bits of numbers; texts are joined with +
DEF s: STRING\ns = "x"\nPRINT s = "x" & 1, 6 | 1 => 
DEF f: FILE\nOPENFILE f, "x.txt", "Q" => t.kb:2:22: error: the mode of OPENFILE is "R" to read, "W" to write a new file or "A" to append
DEF f: FILE\nOPENFILE f, "x.txt", "read"\nCLOSEFILE f => 
# Jump targets
x = 1\nGOTO nowhere => t.kb:2:6: error: there is no label or subroutine nowhere; a label is a line nowhere: (or LABEL nowhere), a subroutine begins with SUB nowhere; a label held in a text variable is written $variable
GOSUB missing => t.kb:1:7: error: there is no label or subroutine missing; a label is a line missing: (or LABEL missing), a subroutine begins with SUB missing
GOTO abcdefghijabcdefghijabcdefghijKLMNO\nabcdefghijabcdefghijabcdefghijKLMNO: => t.kb:1:6: error: a name keeps only its first 30 characters, so no label is named abcdefghijabcdefghijabcdefghijKLMNO; write abcdefghijabcdefghijabcdefghij
DEF t: STRING\nt = "Done"\nGOTO $t\nGOTO done\nJUMP later\nGOSUB Again\nEND\nDone:\nLABEL later\nagain:\nRETURN => 
# Names
date = 5 => t.kb:1:1: error: date is a keyword and cannot be a variable name; choose another name
DEF time: INT => t.kb:1:5: error: time is a keyword and cannot be a name; choose another name
print:\nGOTO print => t.kb:1:1: error: print is a keyword and cannot be a label; choose another name
TYPE rec\nname: STRING\nENDTYPE => t.kb:2:1: error: a member is declared with DEF; this line is a label named name; write: DEF name: STRING
total: INT => t.kb:1:1: error: a variable is declared with DEF; this line is a label named total; write: DEF total: INT
done: PRINT 1 => t.kb:1:7: error: a label line ends at its colon and the rest is ignored; put the statement on the next line
x = 1\ndone: ' a comment after a label is ignored, which is harmless\nPRINT x => 
DEF x AS INTEGER => t.kb:1:7: error: DEF writes the type after a colon: DEF x: INTEGER
DEF x: INTEGER => t.kb:1:8: error: INTEGER is no type; the types are STRING, INT, FLOAT, DOUBLE, CHAR, WORD, UINT, INT64, UINT64, ISTRING, POINTER, MEMORY, FILE, BFILE, WINDOW, DIALOG and the program's own TYPEs
# Habits of other dialects
REM a comment => t.kb:1:1: error: REM is no comment here; a comment line begins with '
a = 1\nb = 2\nPRINT a; b => t.kb:3:8: error: PRINT separates its values with commas: PRINT a, b
LET x = 1 => t.kb:1:1: error: assign without LET: x = 1
DIM a(10) => t.kb:1:1: error: variables are declared with DEF: DEF name: INT, DEF list[10]: STRING
x = 1: PRINT x => t.kb:1:6: error: one statement per line; a : does not separate statements
x = 1 ' one => t.kb:1:7: error: a comment takes a whole line; here ' would be part of the statement
frobnicate 3 => t.kb:1:1: error: frobnicate is not a statement, a declared subroutine or a label; an assignment is written frobnicate = value
# Warnings: the build goes on
total = 1\nPRINT totl => t.kb:1:1: warning: a value is assigned to total but never read; a misspelt name? [-Wunused]\nt.kb:2:7: warning: totl is read but never declared or assigned; a misspelt name? [-Wundeclared]
DEF w: WINDOW\nCLOSEWINDOW w => t.kb:2:1: warning: CLOSEWINDOW is a Windows-engine statement; on Linux it stops the program with error 69 [-Wwindows]
# A raw escape writes what the checks would refuse
x = {S95}(1, 2) => 
{S6} 1 > 2 => 
# ... and a block statement written with one still opens or closes its block
DEF i: INT\nWHILE {C70} = 0\ni = i + 1\nWEND\nIF {C70} = 0\ni = 2\nENDIF\nFOR i, 1, {C70}\nNEXT i => 
DEF i: INT\nWHILE {C70} = 0\nWEND\nWEND => t.kb:4:1: error: WEND without its WHILE
CASES

# -W options: -Werror stops the build, -w and -Wno-KIND silence.
printf 'total = 1\n' >w.kb
"$keltra" build --engine "$rt" -Werror w.kb -o w.exe 2>/dev/null && { echo "FAIL: -Werror built"; fail=1; }
[ -e w.exe ] && { echo "FAIL: -Werror left an executable"; fail=1; }
out=$("$keltra" build --engine "$rt" -w w.kb -o w.exe 2>&1)
[ -z "$out" ] && [ -e w.exe ] || { echo "FAIL: -w: '$out'"; fail=1; }
out=$("$keltra" build --engine "$rt" -Wno-unused w.kb -o w.exe 2>&1)
[ -z "$out" ] || { echo "FAIL: -Wno-unused: '$out'"; fail=1; }
# check alone: the same messages, no executable
printf 'PRINT 1 MOD 2\n' >m.kb
out=$("$keltra" check m.kb 2>&1)
[ "$out" = "m.kb:1:9: error: MOD is no operator here; the remainder is written a % b" ] || { echo "FAIL: check: '$out'"; fail=1; }
printf 'PRINT 1\n' >ok.kb
"$keltra" check ok.kb || { echo "FAIL: check of a clean file"; fail=1; }

# A faulty line's names count as used: its error comes alone.
printf 'a = 1\nPRINT a; a\n' >f.kb
out=$("$keltra" check f.kb 2>&1)
[ "$out" = "f.kb:2:8: error: PRINT separates its values with commas: PRINT a, a" ] || { echo "FAIL: faulty line: '$out'"; fail=1; }

# Errors stop after a bound.
for i in $(seq 1 40); do echo 'PRINT 1 MOD 2'; done >many.kb
out=$("$keltra" check many.kb 2>&1)
[ "$(echo "$out" | grep -c ': error: ')" -eq 20 ] && [ "$(echo "$out" | tail -1)" = "many.kb: too many errors; stopping after 20" ] ||
    { echo "FAIL: error bound: $(echo "$out" | tail -2)"; fail=1; }
exit $fail
