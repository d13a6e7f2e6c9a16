// The prose of the language reference. Markdown, written for a person who
// learns the language from it; "keltra reference" puts the generated
// tables after it.
#include "reference_text.h"
#include "statements.h"

// A raw string literal with the delimiter MD, so quotes, backslashes and the \| sequences in the
// operator table are kept byte for byte and reach the Markdown as escaped pipes inside table
// cells. LanguageReference copies this text first and appends the generated sections after it. The
// contents line links to headings both here and in those generated sections (statements by topic,
// error codes, named constants), so renaming any of those headings means changing its link here
// too. The text ends with an empty line, so the heading that LanguageReference appends next begins
// a new block.
const char kReferenceGuide[] = R"MD(# The Keltra language

This file is made by `keltra reference` from the front end's tables
(`tools/statements.cpp`, `tools/error_codes.cpp`, `tools/keywords.cpp`)
and the guide text beside them (`tools/reference_text.cpp`); change those,
not this file.

Contents: [A first program](#a-first-program) ·
[Lines](#lines-comments-and-labels) · [Types](#types) ·
[Literals](#literals) · [Variables](#variables-and-declarations) ·
[Operators](#operators-and-precedence) · [Blocks](#blocks) ·
[Subroutines](#subroutines) · [User types](#user-types) ·
[Files](#files) · [Printing numbers](#printing-numbers) ·
[Library calls](#library-calls) · [Windows-engine statements](#windows-engine-statements) ·
[Build-time checks](#build-time-checks) ·
[Statements and functions](#statements-and-functions-by-topic) ·
[Error codes](#error-codes) · [Named constants](#named-constants).
The programs in `examples/` show all of it at work.

## A first program

    ' Prints a greeting and a small table of squares.
    DECLARE greet(who: STRING)
    DEF i: INT
    FOR i, 1, 5
        PRINT i, "squared is ", i * i
    NEXT i
    greet "world"
    END

    SUB greet
        PRINT "Goodbye, ", who, "."
    RETURN

`keltra run hello.kb` builds and runs it; `keltra build hello.kb -o hello`
makes an executable that runs on its own.

## Lines, comments and labels

- One statement per line. A line is a statement (`PRINT x`), an
  assignment (`x = 1`), a call of a subroutine by its name (`greet "world"`),
  or a label.
- A line whose first non-blank character is `'` or `;` is a comment. A
  comment always takes a whole line: `x = 1 ' note` is a fault.
- Keywords may be written in any letter case; names too (`Total` and
  `total` are one variable).
- A label is a name and a colon alone on a line (`again:`) or
  `LABEL again`. Anything after the colon is ignored, so `name: STRING` is
  a label, not a declaration (the checks refuse it).
- Arguments are separated by commas: `PRINT a, b`; a statement's whole
  argument list may stand in parentheses: `PRINT("a", b)`.
- Escapes write the program's bytes directly, outside double quotes:
  `{S123}` the statement token of slot 123, `{C72}` the token of constant
  72, `{X41}` the byte 0x41. `{LF}` at the end of a line ends it with a bare
  line feed, `{NOEOL}` with nothing. A line that holds an escape is not
  checked (see [Build-time checks](#build-time-checks)).

## Types

| Type | Holds | Prints as |
|---|---|---|
| `INT` | whole number, 32 bits, signed | `42 ` (a blank after it) |
| `UINT` | whole number, 32 bits, not negative | `42 ` |
| `WORD` | whole number, 16 bits, not negative | `42` |
| `INT64`, `UINT64` | whole number, 64 bits | `42 ` |
| `FLOAT` | fraction, 32 bits | see [Printing numbers](#printing-numbers) |
| `DOUBLE` | fraction, 64 bits | see [Printing numbers](#printing-numbers) |
| `CHAR` | one character | the character |
| `STRING` | text of up to 254 characters | the text |
| `ISTRING` | text of a given size: `DEF s[20]: ISTRING` | the text |
| `POINTER` | the address of a variable | address |
| `MEMORY` | a block of memory | address |
| `FILE` | an open text file | |
| `BFILE` | an open binary (record) file | |
| `WINDOW`, `DIALOG` | a window or dialog (Windows engine) | |
| a `TYPE` | a record of members | |

Numbers convert freely between the number types; texts and numbers do
not mix (`"a" + 1` stops the run with error 1; convert with
`NUMBERTOTEXT` and `TEXTTODOUBLE`).

## Literals

- Whole numbers: `42`, `-7`; hexadecimal `&HFF` or `0xFF`.
- Fractions are written with a point: `2.5`, `.5`, `1.0e3`.
- Texts stand in double quotes: `"hello"`. There are no escape sequences
  inside; join texts with `+`, and make special characters with
  `CODETOCHAR(n)` (`CODETOCHAR(9)` is a tab).
- Named constants (below) stand for fixed numbers: `IO_STATUS`,
  `EVENT_WINDOW`. `@NAME` is a value defined at run time by
  `SETNAMEDVALUE "NAME", 5`.

## Variables and declarations

    ' names first, the type after a colon
    DEF count, total: INT
    ' an array: names[0] .. names[9]
    DEF names[10]: STRING
    ' up to three dimensions
    DEF grid[3, 4]: DOUBLE
    ' one text with room for 8 characters
    DEF code[8]: ISTRING
    ' a name that cannot be assigned
    CONST limit = 100
    ' assignment
    count = 1
    ' several values fill elements in order
    ASSIGN names[0], "a", "b", "c"

- Indices start at 0 and are written in brackets: `grid[2, 1]`.
- A name assigned without `DEF` is declared by its first value: a whole
  number makes an `INT`, a fraction a `FLOAT`, a text a `STRING`, an
  expression a `FLOAT`; a name ending in `$` (`name$`) is a `STRING`.
  `AUTODECLARE "OFF"` turns this off, so that a misspelt name stops the
  run with error 10. Declaring with `DEF` is clearer.
- Names are made of letters, digits and `_` (and a final `$`) and must not
  be keywords: `date`, `time`, `next`, `print` are statements.
- `DELETE name` removes a variable; inside a subroutine, `DEF` makes
  local variables.

## Operators and precedence

From the tightest binding to the loosest; operators of one row work from
left to right:

| Operators | Meaning |
|---|---|
| `-x` | minus (applied to the operand before anything else, so `-2 ^ 2` is 4) |
| `^` | power |
| `*` `/` `%` `\|\|` | times, divided by (always a fraction: `7 / 2` is 3.5), remainder (`17 % 5` is 2), exclusive or of the bits |
| `+` `-` | plus, minus; `+` also joins texts |
| `=` `<>` `<` `>` `<=` `>=` | comparisons, for numbers and texts; `~` is another way to write `<>` |
| `&` `\|` | bitwise and, or |

- A comparison gives 1 (true) or 0 (false); `IF`, `WHILE` and `UNTIL`
  take any number other than 0 as true.
- There are no words for operators: `MOD` is `%`, `AND` is `&`, `OR` is
  `|`, `XOR` is `||`, `a ** b` is `a ^ b`. Since `&` and `|` work on bits,
  join conditions that are comparisons: `(x > 1) & (x < 5)`. For "not",
  compare with 0: `IF done = 0`. Whole-number division is
  `TRUNCATE(a / b)` (toward zero) or `FLOOR(a / b)`.
- Parentheses group as usual. One pair of parentheses may hold at most 14
  operators (commas count); split longer expressions.

## Blocks

A block statement stands on its own line and is closed by its end line.
Blocks nest.

    ' a block IF has no THEN
    IF x > 10
        PRINT "big"
    ELSE
        PRINT "small"
    ENDIF
    ' the one-line form
    IF x > 10 THEN PRINT "big" ELSE PRINT "small"

    ' variable, first, limit [, step]
    FOR i, 1, 10, 2
        PRINT i
    NEXT i

    WHILE x > 0
        x = x - 1
    WEND

    REPEAT
        INPUT "Again? ", answer
    UNTIL answer = "no"

    ' CASE lines in a row share one body
    SELECT choice
    CASE 1
    CASE 2
        PRINT "one or two"
    CASE 3
        PRINT "three"
    DEFAULT
        PRINT "something else"
    ENDSELECT

- There is no `ELSEIF`: write `ELSE`, then a new `IF` block inside it with
  its own `ENDIF`.
- `IF condition THEN` at the end of a line is a one-line IF with nothing to
  do: the lines after it always run. The checks refuse it.
- A `FOR` body always runs at least once, even when the first value is
  beyond the limit; the loop variable must be an `INT` or `UINT`, and
  `NEXT` names it.
- `GOTO name` continues after the label `name:`; `GOTO $t` jumps to the
  label whose name is in the text variable `t`. `END` ends the program.

## Subroutines

    ' the parameters, once, before calls
    DECLARE area(w: DOUBLE, h: DOUBLE)
    DECLARE shout(s: STRING)
    ' a call in an expression
    PRINT area(3, 4.5)
    ' a call as a statement
    shout "hello"
    ' the same call with GOSUB
    GOSUB shout, "again"
    ' keeps the run out of the bodies
    END

    SUB area
    ' RETURN value gives the result
    RETURN w * h

    SUB shout
        ' DEF in a body makes a local
        DEF loud: STRING
        loud = UPPERCASE(s)
        PRINT loud, "!"
    RETURN

- A subroutine is `SUB name`, its lines, and `RETURN` (or `RETURN value`).
  `DECLARE` lists its parameters; a subroutine without parameters needs no
  declaration. A call must give exactly as many arguments as declared.
- Numbers (`INT`, `FLOAT`, `DOUBLE`, `WORD`, `UINT`, `INT64`, `UINT64`) are
  passed by value: the subroutine gets a copy, converted to the
  parameter's type.
- Texts are passed by reference when the argument is a `STRING`
  variable: assigning to the parameter changes the caller's variable. A
  literal or an expression is passed as a copy.
- Arrays (a parameter written with brackets, `v[]: INT`), `FILE`, `BFILE`,
  `MEMORY`, `POINTER`, `WINDOW`, `DIALOG` and user types are passed by
  reference. `CHAR` and `ISTRING` cannot be parameters.
- The program's other variables are visible in a body unless a local or a
  parameter has the same name. Subroutines may call themselves.
- A body must not be run into: put `END` before the first `SUB`, or the
  run meets a `RETURN` without a call (error 35).
- `GOSUB label` also calls a plain label; its `RETURN` comes back.

## User types

    ' TYPE name [, packing]
    TYPE person
        ' members are DEF lines
        DEF name[20]: ISTRING
        DEF age: INT
    ENDTYPE
    DEF p: person
    DEF staff[10]: person
    p.name = "Ada"
    p.age = 36
    ' copies every member
    staff[0] = p
    PRINT staff[0].name

Members are reached with `.`; an array of a type is indexed before the
dot. `SIZEOF(p)` is the size of one record in a binary file.

## Files

    DEF f: FILE
    DEF line: STRING
    ' "R" read, "W" write (new), "A" append
    OPENFILE f, "data.txt", "R"
    IF IO_STATUS <> 0 THEN PRINT "cannot open data.txt"
    ' one line, without its line end
    READFILE f, line
    ' 999 once nothing more could be read
    WHILE IO_STATUS = 0
        PRINT line
        READFILE f, line
    WEND
    CLOSEFILE f

- The first argument of the file statements is a `FILE` (text) or `BFILE`
  (binary) variable, never a number.
- `IO_STATUS` tells how the last file statement went: 0 success, 205 to
  207 the file could not be opened (by mode), 999 nothing was read (the end
  of the file, or text that is no number for a number variable).
- `READFILE` reads one line into a `STRING` variable, or one value into a
  number variable; several variables read several items. `ENDOFFILE(f)` is
  16 once a read has met the end of the file, else 0: test `IO_STATUS`
  after each read rather than `ENDOFFILE` before it.
- `WRITEFILE f, values` writes the values as `PRINT` would, and a line end.
- A `BFILE` holds records: `WRITERECORD f, n, v` and `READRECORD f, n, v`
  write and read record `n` (from 1), whose size is the size of `v`;
  `WRITEFILE` and `READFILE` on a `BFILE` write and read variables' bytes.
- `COPYFILE`, `DELETEFILE`, `MAKEDIR`, `REMOVEDIR` and `FINDOPEN` /
  `FINDNEXT` / `FINDCLOSE` work on files and folders (see the tables).

## Printing numbers

`PRINT` writes its values one after another, without separators, and
ends the line (a trailing comma keeps the line open: `PRINT "a",`):

- a whole number (also a `FLOAT` or `DOUBLE` without a fraction) prints
  with one blank after it: `PRINT 5, "x"` gives `5 x`;
- a fraction prints with one blank before it and `SETDECIMALS` places
  (default 2): `PRINT 2.5` gives ` 2.50`;
- `NUMBERTOTEXT(x)` gives the same text with a blank in front.

`FORMATNUMBERS(picture, values...)` fills a picture: `#` is one digit,
`.` the decimal point, `,` groups thousands, `0` fills with zeros, `-`
aligns left, `&` takes a text; other characters are copied.

    '  3.14
    PRINT FORMATNUMBERS("##.##", 3.14159)
    ' 1,234
    PRINT FORMATNUMBERS("#,###", 1234)
    ' 007
    PRINT FORMATNUMBERS("0###", 7)
    ' Total: none
    PRINT FORMATNUMBERS("Total: &", "none")

## Library calls

A program calls functions of shared libraries (C libraries on Linux, DLLs
on Windows):

    DECLARE "libc.so.6", abs(n: INT), INT
    abs -42
    ' 42: results go to a system variable
    PRINT SYSTEM_INT0
    ' or are used in an expression
    PRINT abs(-5)

[Calling functions of shared libraries](library_calls.md) describes
declarations, how each type is passed, results, structures and
`FREELIBRARY`.

## Windows-engine statements

The statements marked **Windows** in the tables (windows, drawing,
images and printing, menus, dialogs and controls, and the event waits)
exist only in the Windows engine (`keltra build --target windows`). On
Linux each of them stops the program with error 69; `keltra build
--target linux` (the default) warns where a program uses them.

## Build-time checks

`keltra build`, `keltra run` and `keltra check FILE` check the source
before anything runs and report `file:line:column: error: message`,
usually with the right form after a `;`. Errors stop the build:

- blocks without their end line, or end lines without their block;
  `THEN` at the end of a line; a `SUB` body without `RETURN`;
- operator words and signs of other languages (`MOD`, `AND`, `OR`, `NOT`,
  `**`, `\`, `==`, `!=`), `FOR i = 1 TO 3`, two values without an
  operator between them;
- a wrong number of arguments for a statement, a function or a declared
  subroutine; a number or text where a file variable is needed;
- a text and a number under one operator (`"Total: " + n` with `n` an
  `INT`), or assigned to a variable of the other kind, where the kinds
  are known from literals and declarations; a text under `&` or `|`
  (texts are joined with `+`); an `OPENFILE` mode other than `"R"`,
  `"W"` or `"A"`;
- `GOTO`, `JUMP` or `GOSUB` to a label or subroutine the program does
  not have;
- keywords used as names, labels with text after their colon, `DEF`
  without its type, unknown functions (`LEN` for `SIZEOF`), habits such as
  `REM`, `END IF`, `LET`, `DIM`, `PRINT a; b`.

Warnings do not stop the build: a name assigned but never read, or read
but never assigned or declared (often a misspelling), and a
Windows-engine statement in a Linux build. `-Werror` turns warnings into
errors; `-w` turns them off, `-Wno-unused`, `-Wno-undeclared` and
`-Wno-windows` one kind of them. A line that holds an escape such as
`{S95}` is taken as written and not checked: that is the way to write a
line the checks would refuse, for example to test the engine's own error
report.

`keltra run` shows, after the engine's report of a failure, what the
error code means and the source line, and exits with status 1.

)MD";

// Indexed by topic number: LanguageReference prints entry t right under the heading
// kTopicTitles[t], so the entries must stay in the order of the topic numbers, which the comments
// inside name. Each line starts with four blanks, making the example an indented Markdown code
// block, and ends with "\n"; LanguageReference then adds one more line break, so a blank line
// separates the example from the table. Every one of the TOPIC_COUNT entries must be filled,
// because each is appended to a std::string. The drawing, images, menus and controls examples
// reuse the window w and the handler events from the windows example, so they read as its
// continuation.
const char* const kTopicExamples[TOPIC_COUNT] = {
    // console
    "    DEF name: STRING\n"
    "    INPUT \"Your name: \", name\n"
    "    PRINT \"Hello, \", name, \"!\"\n"
    "    SETDECIMALS 3\n"
    "    ' pi is about 3.142\n"
    "    PRINT \"pi is about\", 4 * ARCTAN(1)\n",
    // flow
    "    FOR i, 1, 3\n"
    "        IF i = 2 THEN PRINT \"two\" ELSE PRINT i\n"
    "    NEXT i\n"
    "    GOTO done\n"
    "    PRINT \"skipped\"\n"
    "    done:\n",
    // data
    "    DEF scores[5]: INT\n"
    "    ASSIGN scores[0], 90, 75, 60\n"
    "    CONST passmark = 70\n"
    "    ' 20 1\n"
    "    PRINT SIZEOF(scores), ISINDEXED(scores)\n",
    // strings
    "    s = \"Hello, world\"\n"
    "    PRINT LEFTPART(s, 5), \"/\", SUBSTRING(s, 8, 5), \"/\", FINDTEXT(s, \",\")\n"
    "    PRINT UPPERCASE(s) + \"!\"\n",
    // math
    "    PRINT SQRT(2), FLOOR(-2.5), TRUNCATE(-2.5), ABSOLUTE(-3)\n"
    "    ' a fraction from 1 up to 7\n"
    "    PRINT RANDOM(6) + 1\n",
    // files
    "    DEF f: FILE\n"
    "    OPENFILE f, \"out.txt\", \"W\"\n"
    "    WRITEFILE f, \"line \", 1\n"
    "    CLOSEFILE f\n",
    // memory
    "    DEF m: MEMORY\n"
    "    DEF n: INT\n"
    "    ' ten records of 4 bytes\n"
    "    RESIZEMEMORY m, 10, 4\n"
    "    n = 7\n"
    "    WRITEMEMORY m, 3, n\n"
    "    READMEMORY m, 3, n\n"
    "    FREEMEMORY m\n",
    // system
    "    PRINT DATE, \" \", TIME\n"
    "    PRINT \"running from \", PROGRAMDIR\n",
    // library
    "    DECLARE \"libc.so.6\", strlen(s: STRING), INT\n"
    "    PRINT strlen(\"four\")\n",
    // windows
    "    DEF w: WINDOW\n"
    "    ' events: the handler SUB\n"
    "    OPENWINDOW w, 100, 100, 400, 300, 0, 0, \"Demo\", events\n",
    // drawing
    "    DRAWLINE w, 10, 10, 200, 100\n"
    "    DRAWCIRCLE w, 100, 100, 40, MAKECOLOR(255, 0, 0)\n",
    // images
    "    ' asks for a printer, prints the window\n"
    "    PRINTWINDOW w\n",
    // menus
    "    ' greys menu item 2\n"
    "    ENABLEMENUITEM w, 2, 0\n"
    "    ' puts a check mark on item 3\n"
    "    CHECKMENUITEM w, 3, 1\n",
    // dialogs
    "    DEF d: DIALOG\n"
    "    CREATEDIALOG d, 0, 0, 200, 100, 0, 0, \"Ask\", events\n"
    "    PRINT RUNDIALOG(d)\n",
    // controls
    "    SETCONTROLTEXT w, 1, \"Done\"\n"
    "    PRINT GETCONTROLTEXT(w, 1)\n",
};

// The heading of the error section, an indented sample of the engine's failure report shown as a
// code block, and the header and separator rows of the code table. LanguageReference appends one
// row per error code straight after this text, so it has to end with the separator row and its
// line break; anything placed after that line would break the table apart.
const char kReferenceErrorsIntro[] = R"MD(## Error codes

A run that fails stops with the engine's report on standard error (a
message box on Windows): the source line and the error code.

    An error has occured
    Line number: 3
    Please contact the program vendor
    56

`keltra run` adds the meaning of the code and the line. A built program
exits with status 0 even after a failure.

| Code | Meaning | Usual cause |
|---:|---|---|
)MD";

// Maps a slot number to one example line and the output it prints, with an empty third field
// meaning that no output is shown. ExampleOf scans the array from the start and takes the first
// match, so a later entry for the same slot is never shown, and the grouping by topic here has no
// effect on the output. Both strings pass through Escaped, so a '|' in them does not split the
// table cell. An output written inside double quotes, such as " 42" for NUMBERTOTEXT, keeps its
// leading blank visible in the rendered cell.
const SlotExample kSlotExamples[] = {
    {0, "PRINT \"sum: \", a + b", ""},
    {1, "INPUT \"Age? \", age", ""},
    {27, "SETCONSOLECURSOR 1, 1", ""},
    {29, "SETOUTPUTWINDOW", ""},
    {37, "SETDECIMALS 3", ""},
    {39, "k = READKEY", ""},
    {76, "OPENCONSOLE", ""},
    {77, "CLOSECONSOLE", ""},
    {86, "CLEARCONSOLE", ""},
    {88, "SETCONSOLECOLOR 14, 1", ""},
    {2, "FOR i, 10, 1, -1", ""},
    {3, "NEXT i", ""},
    {4, "WHILE n > 0", ""},
    {5, "WEND", ""},
    {78, "REPEAT", ""},
    {79, "UNTIL n = 0", ""},
    {6, "IF n > 0 THEN PRINT n", ""},
    {55, "ELSE", ""},
    {7, "ENDIF", ""},
    {218, "IF done THEN END", ""},
    {41, "SELECT choice", ""},
    {42, "CASE 1", ""},
    {52, "DEFAULT", ""},
    {43, "ENDSELECT", ""},
    {13, "GOTO retry", ""},
    {66, "JUMP retry", ""},
    {23, "LABEL retry", ""},
    {56, "SUB area", ""},
    {44, "GOSUB area, 3, 4", ""},
    {45, "RETURN w * h", ""},
    {83, "DECLARE area(w: INT, h: INT)", ""},
    {22, "END", ""},
    {21, "DEF names[10]: STRING", ""},
    {20, "ASSIGN v[0], 1, 2, 3", ""},
    {123, "CONST top = 10", ""},
    {25, "DELETE temp", ""},
    {74, "TYPE point", ""},
    {75, "ENDTYPE", ""},
    {216, "p = ALLOCVARIABLE(INT, 10)", ""},
    {217, "FREEVARIABLE p", ""},
    {243, "AUTODECLARE \"OFF\"", ""},
    {213, "PRINT POINTERTARGETTYPE(p)", ""},
    {214, "PRINT ISINDEXED(names)", "1"},
    {65, "PRINT SIZEOF(\"abc\")", "3"},
    {61, "PRINT SUBSTRING(\"abcdef\", 2, 3)", "bcd"},
    {62, "PRINT LEFTPART(\"abcdef\", 2)", "ab"},
    {63, "PRINT RIGHTPART(\"abcdef\", 2)", "ef"},
    {64, "PRINT CONCAT(\"a\", \"b\", \"c\")", "abc"},
    {68, "PRINT CHARCODE(\"A\")", "65"},
    {69, "PRINT CODETOCHAR(65)", "A"},
    {53, "PRINT HEXTEXT(255)", "FF"},
    {73, "x = TEXTTODOUBLE(\"2.5\")", ""},
    {80, "s = NUMBERTOTEXT(42)", "\" 42\""},
    {81, "PRINT REPEATCHAR(3, \"-\")", "---"},
    {82, "s = SPACES(4)", ""},
    {84, "PRINT TRIMLEFT(\"  a\")", "a"},
    {85, "PRINT TRIMRIGHT(\"a  \")", "a"},
    {87, "PRINT FINDTEXT(\"banana\", \"an\")", "2"},
    {121, "PRINT UPPERCASE(\"abc\")", "ABC"},
    {122, "PRINT LOWERCASE(\"ABC\")", "abc"},
    {204, "OVERWRITETEXT s, 1, 2, \"XY\"", ""},
    {215, "PRINT FORMATNUMBERS(\"##.##\", 3.14159)", "\" 3.14\""},
    {95, "PRINT SIN(0)", "0"},
    {96, "PRINT COS(0)", "1"},
    {97, "PRINT TAN(0)", "0"},
    {98, "PRINT ARCSIN(1)", "1.57"},
    {99, "PRINT ARCCOS(1)", "0"},
    {100, "PRINT ARCTAN(1)", "0.79"},
    {101, "PRINT ABSOLUTE(-2)", "2"},
    {102, "PRINT CEIL(2.1)", "3"},
    {103, "PRINT FLOOR(2.9)", "2"},
    {104, "PRINT SQRT(16)", "4"},
    {105, "PRINT EXP(1)", "2.72"},
    {106, "x = RANDOM(10)", ""},
    {107, "PRINT TRUNCATE(7 / 2)", "3"},
    {108, "PRINT SINH(0)", "0"},
    {109, "PRINT COSH(0)", "1"},
    {110, "PRINT TANH(0)", "0"},
    {111, "PRINT LOG(1)", "0"},
    {112, "PRINT LOG10(1000)", "3"},
    {113, "PRINT SIGN(-5)", "-1"},
    {154, "PRINT BITNOT(0)", "-1"},
    {14, "OPENFILE f, \"data.txt\", \"R\"", ""},
    {15, "CLOSEFILE f", ""},
    {16, "READFILE f, line", ""},
    {17, "WRITEFILE f, \"total \", t", ""},
    {116, "IF ENDOFFILE(f) THEN PRINT \"end\"", ""},
    {117, "PRINT FILEPOSITION(b)", ""},
    {118, "READRECORD b, 2, rec", ""},
    {119, "WRITERECORD b, 2, rec", ""},
    {24, "name = FILEDIALOG(\"Open\")", ""},
    {199, "ok = COPYFILE(\"a.txt\", \"b.txt\", 0)", ""},
    {200, "ok = DELETEFILE(\"b.txt\")", ""},
    {201, "ok = MAKEDIR(\"out\")", ""},
    {202, "ok = REMOVEDIR(\"out\")", ""},
    {205, "h = FINDOPEN(\"*.txt\")", ""},
    {206, "name = FINDNEXT(h)", ""},
    {207, "FINDCLOSE h", ""},
    {142, "RESIZEMEMORY m, 10, 4", ""},
    {143, "FREEMEMORY m", ""},
    {144, "READMEMORY m, 3, n", ""},
    {145, "WRITEMEMORY m, 3, n", ""},
    {70, "PRINT DATE", ""},
    {71, "PRINT TIME", ""},
    {72, "t = SECONDSTODAY", ""},
    {36, "SHELLOPEN \"notes.txt\"", ""},
    {153, "PLAYSOUND \"ding.wav\", 0", ""},
    {155, "SETNAMEDVALUE \"LIMIT\", 5", ""},
    {168, "MESSAGEBOX 0, \"Saved\", \"Note\"", ""},
    {171, "PRINT PROGRAMDIR", ""},
    {178, "PRINT KEYSTATE(16)", ""},
    {223, "PRINT RESERVEDZERO", "0"},
    {240, "ok = LOADRESOURCE(\"DATA\", 10, buffer)", ""},
    {120, "CALLDLL strlen, \"abc\"", ""},
    {203, "FREELIBRARY \"libc.so.6\"", ""},
};
// The count is taken from the array itself, so adding or removing an entry above needs no other
// change; ExampleOf loops up to this count.
const int kSlotExampleCount = sizeof kSlotExamples / sizeof kSlotExamples[0];
