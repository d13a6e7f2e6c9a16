// The statement table (see statements.h). Argument counts are the ones
// the engine accepts; a slot whose count depends on what its arguments
// describe has ST_NO_COUNT or a wide range.
#include "statements.h"
#include <cstring>
#include <strings.h>

// These are short aliases for the topic values, so that each row of the table below fits on one
// line. W stands for the ST_WINDOWS flag, not a topic. It goes in the last column and is or-ed
// with other flags, as in W | ST_FREE_TEXT.
#define C TOPIC_CONSOLE
#define FL TOPIC_FLOW
#define DA TOPIC_DATA
#define ST TOPIC_STRINGS
#define MA TOPIC_MATH
#define FI TOPIC_FILES
#define ME TOPIC_MEMORY
#define SY TOPIC_SYSTEM
#define LI TOPIC_LIBRARY
#define WI TOPIC_WINDOWS
#define DR TOPIC_DRAWING
#define IM TOPIC_IMAGES
#define MN TOPIC_MENUS
#define DG TOPIC_DIALOGS
#define CO TOPIC_CONTROLS
#define W ST_WINDOWS

// The array is indexed by a topic value, and its fifteen titles follow the order of the sections
// of kStatements. Because it is sized TOPIC_COUNT, a title left out here leaves a null pointer at
// the end instead of a compile error, while one too many does not compile.
const char* const kTopicTitles[TOPIC_COUNT] = {
    "Console input and output", "Control flow and subroutines", "Declarations and data",
    "Texts", "Numbers", "Files", "Memory blocks and pointers", "System services",
    "Library calls", "Windows", "Drawing", "Images and printing", "Menus", "Dialogs",
    "Controls",
};

// Each row gives a slot, a blank-separated list of names (any of them finds the row), a topic, the
// least and most argument counts, an argument pattern, a result type, a description and flags. The
// result type is empty for a statement that gives no value. In the pattern, brackets mark optional
// parts: DRAWLINE's "window, x, y [, x2, y2] [, colour]" takes 3 arguments with no optional part
// and 6 with all of them. A most count of -1 appears only with ST_NO_COUNT (IF, CASE), and the
// widest ranges end at 25.
const StatementInfo kStatements[] = {
    // Console
    {  0, "PRINT", C, 0, 25, "value, value, ...", "", "prints the values one after another and ends the line", 0},
    {  1, "INPUT", C, 1, 2, "[\"prompt\",] variable", "", "reads one line from the keyboard into the variable", 0},
    { 27, "SETCONSOLECURSOR", C, 2, 2, "row, column", "", "moves the console cursor (1-based)", 0},
    { 29, "SETOUTPUTWINDOW", C, 0, 1, "[window]", "", "sends PRINT to a window, or back to the console without an argument", 0},
    { 37, "SETDECIMALS", C, 1, 1, "digits", "", "sets how many decimals PRINT shows for fractions (default 2)", 0},
    { 39, "READKEY", C, 0, 1, "[poll]", "STRING", "waits for one key and gives it as a one-character text", 0},
    { 76, "OPENCONSOLE", C, 0, 0, "", "", "creates the console", 0},
    { 77, "CLOSECONSOLE", C, 0, 0, "", "", "detaches the console", 0},
    { 86, "CLEARCONSOLE", C, 0, 0, "", "", "blanks the console", 0},
    { 88, "SETCONSOLECOLOR", C, 1, 2, "foreground [, background]", "", "sets the console's text colours", 0},

    // Control flow
    {  2, "FOR FORSTART", FL, 3, 4, "variable, first, limit [, step]", "", "starts a counted loop that ends at NEXT", 0},
    {  3, "NEXT FORNEXT", FL, 1, 1, "variable", "", "ends a counted loop", 0},
    {  4, "WHILE", FL, 1, 1, "condition", "", "starts a loop that runs while the condition is true", 0},
    {  5, "WEND WHILEEND", FL, 0, 0, "", "", "ends a WHILE loop", 0},
    { 78, "REPEAT", FL, 0, 0, "", "", "starts a loop that ends at UNTIL", 0},
    { 79, "UNTIL", FL, 0, 1, "[condition]", "", "ends a REPEAT loop when the condition is true (always without one)", 0},
    {  6, "IF", FL, 1, -1, "condition [THEN statement [ELSE statement]]", "", "one-line conditional, or without THEN a block up to ENDIF", ST_NO_COUNT},
    { 55, "ELSE", FL, 0, 0, "", "", "starts the false part of an IF block", 0},
    {  7, "ENDIF", FL, 0, 0, "", "", "ends an IF block", 0},
    {218, "THEN", FL, 0, 0, "", "", "separates the condition of a one-line IF from its statement", 0},
    { 41, "SELECT", FL, 1, 1, "value", "", "starts a selection block: the first CASE equal to the value runs", 0},
    { 42, "CASE", FL, 1, -1, "value", "", "one branch of a SELECT block; CASE lines in a row share one body", ST_NO_COUNT},
    { 52, "DEFAULT", FL, 0, 0, "", "", "the branch of a SELECT block when no CASE matched", 0},
    { 43, "ENDSELECT", FL, 0, 0, "", "", "ends a SELECT block", 0},
    { 13, "GOTO", FL, 1, 1, "label | $textvariable", "", "continues after the label's line", ST_NAMES},
    { 66, "JUMP", FL, 1, 1, "label | $textvariable", "", "the same as GOTO", ST_NAMES},
    { 23, "LABEL", FL, 1, 1, "name", "", "defines a label (the same as `name:`)", ST_NAMES},
    { 56, "SUB", FL, 1, 1, "name", "", "starts a subroutine body, which ends at its RETURN", ST_NAMES},
    { 44, "GOSUB CALLSUB", FL, 1, 25, "name [, argument ...]", "", "calls a subroutine (the same as writing its name)", 0},
    { 45, "RETURN", FL, 0, 1, "[value]", "", "leaves a subroutine, with its result", 0},
    { 83, "DECLARE", FL, 1, 3, "name(parameter: TYPE, ...) | \"library\", name(parameters) [, TYPE]", "", "declares a subroutine's parameters, or a library function", ST_DECLARES},
    { 22, "END", FL, 0, 0, "", "", "ends the program", 0},
    {187, "WAITUNTIL", FL, 1, 1, "condition", "", "handles window events until the condition is true", W},
    { 12, "WAITEVENT", FL, 0, 1, "[poll]", "", "handles one window event (waits for it without an argument)", W},

    // Declarations and data
    { 21, "DEF DECLAREVARS", DA, 1, 25, "name [, name[size] ...]: TYPE", "", "declares variables, arrays and sized texts", ST_DECLARES},
    { 20, "ASSIGN", DA, 2, 25, "variable, value [, value ...]", "", "the slot of `variable = value`; more values fill an array from the element given", 0},
    {123, "CONST", DA, 1, 25, "name = value [, name = value ...]", "", "declares constants", ST_DECLARES},
    { 25, "DELETE DELETEVARS", DA, 1, 25, "variable [, variable ...]", "", "removes variables", ST_DECLARES},
    { 74, "TYPE DEFINETYPE", DA, 1, 2, "name [, packing]", "", "starts a user type; its members are DEF lines up to ENDTYPE", ST_DECLARES},
    { 75, "ENDTYPE", DA, 0, 0, "", "", "ends a user type", 0},
    {216, "ALLOCVARIABLE", DA, 2, 2, "TYPE, count", "POINTER", "makes a nameless variable and gives a pointer to it", ST_DECLARES},
    {217, "FREEVARIABLE", DA, 1, 1, "pointer", "", "frees a variable made by ALLOCVARIABLE", 0},
    {243, "AUTODECLARE", DA, 1, 1, "\"ON\" | \"OFF\"", "", "switches the declaration of assigned names without DEF", 0},
    {213, "POINTERTARGETTYPE", DA, 1, 1, "pointer", "INT", "the type code of the pointer's variable, -1 for none", 0},
    {214, "ISINDEXED", DA, 1, 1, "variable", "INT", "1 for an array or sized text, else 0", 0},
    { 65, "SIZEOF", DA, 1, 1, "value", "INT", "length of a text, size of a variable, file or memory block", 0},

    // Texts
    { 61, "SUBSTRING", ST, 2, 3, "text, start [, length]", "STRING", "part of a text from start (1-based)", 0},
    { 62, "LEFTPART", ST, 2, 2, "text, n", "STRING", "the first n characters", 0},
    { 63, "RIGHTPART", ST, 2, 2, "text, n", "STRING", "the last n characters", 0},
    { 64, "CONCAT", ST, 1, 25, "text, text, ...", "STRING", "the texts joined", 0},
    { 68, "CHARCODE", ST, 1, 1, "text", "INT", "code of the first character (0 for an empty text)", 0},
    { 69, "CODETOCHAR", ST, 1, 1, "code", "STRING", "the character of a code", 0},
    { 53, "HEXTEXT", ST, 1, 1, "number", "STRING", "the number in hexadecimal", 0},
    { 73, "TEXTTODOUBLE", ST, 1, 1, "text", "DOUBLE", "the number at the start of a text (0 if none)", 0},
    { 80, "NUMBERTOTEXT", ST, 1, 1, "number", "STRING", "the number as text, with a leading blank", 0},
    { 81, "REPEATCHAR", ST, 2, 2, "count, character", "STRING", "count copies of a character", 0},
    { 82, "SPACES", ST, 1, 1, "count", "STRING", "count blanks", 0},
    { 84, "TRIMLEFT", ST, 1, 1, "text", "STRING", "the text without leading blanks and tabs", 0},
    { 85, "TRIMRIGHT", ST, 1, 1, "text", "STRING", "the text without trailing white space", 0},
    { 87, "FINDTEXT", ST, 2, 3, "[start,] text, pattern", "INT", "position of the pattern in the text, 0 if none", 0},
    {121, "UPPERCASE", ST, 1, 1, "text", "STRING", "the text in upper case", 0},
    {122, "LOWERCASE", ST, 1, 1, "text", "STRING", "the text in lower case", 0},
    {204, "OVERWRITETEXT", ST, 4, 4, "target, start, count, source", "", "overwrites characters of a text variable in place", 0},
    {215, "FORMATNUMBERS", ST, 2, 25, "picture, value, ...", "STRING", "fills a picture such as \"##.##\" with values", 0},

    // Numbers
    { 95, "SIN", MA, 1, 1, "x", "DOUBLE", "sine (radians)", 0},
    { 96, "COS", MA, 1, 1, "x", "DOUBLE", "cosine", 0},
    { 97, "TAN", MA, 1, 1, "x", "DOUBLE", "tangent", 0},
    { 98, "ARCSIN", MA, 1, 1, "x", "DOUBLE", "arc sine", 0},
    { 99, "ARCCOS", MA, 1, 1, "x", "DOUBLE", "arc cosine", 0},
    {100, "ARCTAN", MA, 1, 1, "x", "DOUBLE", "arc tangent", 0},
    {101, "ABSOLUTE", MA, 1, 1, "x", "DOUBLE", "absolute value", 0},
    {102, "CEIL", MA, 1, 1, "x", "DOUBLE", "smallest whole number not below x", 0},
    {103, "FLOOR", MA, 1, 1, "x", "DOUBLE", "largest whole number not above x", 0},
    {104, "SQRT", MA, 1, 1, "x", "DOUBLE", "square root", 0},
    {105, "EXP", MA, 1, 1, "x", "DOUBLE", "e to the power x", 0},
    {106, "RANDOM", MA, 1, 1, "x", "DOUBLE", "a random number from 0 up to (not including) x", 0},
    {107, "TRUNCATE", MA, 1, 1, "x", "DOUBLE", "x without its fraction (toward zero)", 0},
    {108, "SINH", MA, 1, 1, "x", "DOUBLE", "hyperbolic sine", 0},
    {109, "COSH", MA, 1, 1, "x", "DOUBLE", "hyperbolic cosine", 0},
    {110, "TANH", MA, 1, 1, "x", "DOUBLE", "hyperbolic tangent", 0},
    {111, "LOG", MA, 1, 1, "x", "DOUBLE", "natural logarithm", 0},
    {112, "LOG10", MA, 1, 1, "x", "DOUBLE", "base-10 logarithm", 0},
    {113, "SIGN", MA, 1, 1, "x", "DOUBLE", "1, 0 or -1 by the sign of x", 0},
    {154, "BITNOT", MA, 1, 1, "x", "INT", "the bitwise complement", 0},

    // Files
    { 14, "OPENFILE", FI, 3, 3, "filevariable, \"name\", \"R\" | \"W\" | \"A\"", "INT", "opens a file to read, write or append; IO_STATUS tells whether it worked", ST_FILE_FIRST},
    { 15, "CLOSEFILE", FI, 1, 1, "filevariable", "", "closes the file", ST_FILE_FIRST},
    { 16, "READFILE", FI, 2, 25, "filevariable, variable [, variable ...]", "INT", "reads a line or value per variable; IO_STATUS 999 at the end", ST_FILE_FIRST},
    { 17, "WRITEFILE", FI, 1, 25, "filevariable, value [, value ...]", "INT", "writes the values as PRINT would (a BFILE: the variables' bytes)", ST_FILE_FIRST},
    {116, "ENDOFFILE", FI, 1, 1, "filevariable", "INT", "16 when a read has met the end of the file, else 0", ST_FILE_FIRST},
    {117, "FILEPOSITION", FI, 1, 2, "bfilevariable [, position]", "INT", "the byte position of a BFILE, or sets it", ST_FILE_FIRST},
    {118, "READRECORD", FI, 3, 3, "bfilevariable, record, variable", "INT", "reads record n (1-based, the variable's size) of a BFILE", ST_FILE_FIRST},
    {119, "WRITERECORD", FI, 3, 3, "bfilevariable, record, variable", "INT", "writes record n of a BFILE", ST_FILE_FIRST},
    { 24, "FILEDIALOG", FI, 1, 7, "title [, window, open, filter, extension, flags, directory]", "STRING", "lets the user choose a file", 0},
    {199, "COPYFILE", FI, 3, 3, "source, destination, failifexists", "INT", "copies a file; non-zero on success", 0},
    {200, "DELETEFILE", FI, 1, 1, "path", "INT", "deletes a file; non-zero on success", 0},
    {201, "MAKEDIR", FI, 1, 1, "path", "INT", "makes a directory; non-zero on success", 0},
    {202, "REMOVEDIR", FI, 1, 1, "path", "INT", "removes an empty directory; non-zero on success", 0},
    {205, "FINDOPEN", FI, 1, 1, "pattern", "INT", "starts a directory search; a handle, 0 for none", 0},
    {206, "FINDNEXT", FI, 1, 1, "handle", "STRING", "the next matching name, empty at the end", 0},
    {207, "FINDCLOSE", FI, 1, 1, "handle", "", "ends a directory search", 0},

    // Memory
    {142, "RESIZEMEMORY", ME, 3, 3, "memoryvariable, count, size", "INT", "gives the block room for count records of size bytes", 0},
    {143, "FREEMEMORY", ME, 1, 1, "memoryvariable", "", "frees the block", 0},
    {144, "READMEMORY", ME, 3, 4, "memoryvariable, record, variable [, offset]", "", "copies record n of the block into the variable", 0},
    {145, "WRITEMEMORY", ME, 3, 4, "memoryvariable, record, variable [, offset]", "", "copies the variable into record n of the block", 0},

    // System
    { 70, "DATE", SY, 0, 1, "[format]", "STRING", "today's date", 0},
    { 71, "TIME", SY, 0, 0, "", "STRING", "the time of day as hh:mm:ss", 0},
    { 72, "SECONDSTODAY", SY, 0, 0, "", "FLOAT", "seconds since midnight (UTC)", 0},
    { 36, "SHELLOPEN", SY, 1, 2, "file [, parameters]", "INT", "opens a file or program the system's way; 0 on success", 0},
    {153, "PLAYSOUND", SY, 2, 2, "file | memory, flags", "", "plays a sound", 0},
    {155, "SETNAMEDVALUE", SY, 2, 2, "name, value", "", "defines a value that `@name` gives", 0},
    {168, "MESSAGEBOX", SY, 3, 4, "window, text, caption [, style]", "INT", "shows a message (on Linux: prints it) and gives the button", 0},
    {171, "PROGRAMDIR", SY, 0, 0, "", "STRING", "the directory of the program's executable", 0},
    {178, "KEYSTATE", SY, 1, 1, "keycode", "INT", "whether a key is down", 0},
    {223, "RESERVEDZERO", SY, 0, 0, "", "INT", "always 0", 0},
    {240, "LOADRESOURCE", SY, 3, 3, "name, type, variable", "INT", "copies a resource of the executable into a variable", 0},

    // Library calls
    {120, "CALLDLL", LI, 1, 25, "function [, argument ...]", "", "calls a declared library function (the same as writing its name)", 0},
    {203, "FREELIBRARY", LI, 1, 1, "\"library\"", "", "releases a library that a declaration loaded", 0},

    // Windows
    {  8, "OPENWINDOW", WI, 9, 9, "window, x, y, width, height, style, parent, title, handler", "INT", "opens a program window", W},
    { 18, "CLOSEWINDOW", WI, 1, 1, "window", "", "closes a window", W},
    { 58, "STARTTIMER", WI, 2, 3, "window, milliseconds [, id]", "", "starts a timer whose events reach the handler", W},
    { 59, "STOPTIMER", WI, 1, 2, "window [, id]", "", "stops a timer", W},
    { 89, "MAKECOLOR", WI, 3, 3, "red, green, blue", "INT", "a colour value", W},
    { 90, "SETCAPTION", WI, 2, 2, "window, text", "", "sets a window's title", W},
    { 91, "GETCAPTION", WI, 1, 1, "window", "STRING", "a window's title", W},
    { 92, "MOVEWINDOW", WI, 5, 6, "window, x, y, width, height [, control]", "", "moves and sizes a window or control", W},
    { 93, "GETWINDOWRECT", WI, 5, 6, "window, left, top, width, height [, control]", "", "the outer rectangle into four variables", W},
    { 94, "GETCLIENTRECT", WI, 5, 5, "window, left, top, width, height", "", "the client rectangle into four variables", W},
    {114, "SHOWWINDOW", WI, 2, 3, "window, state [, control]", "", "shows, hides, minimises a window or control", W},
    {115, "GETSCREENSIZE", WI, 2, 2, "width, height", "", "the screen size into two variables", W},
    {130, "CENTERWINDOW", WI, 1, 1, "window", "", "centres a window", W},
    {141, "SETLINESTYLE", WI, 3, 3, "window, style, width", "", "the pen style for later drawing", W},
    {151, "SETCURSOR", WI, 2, 3, "window, kind [, cursor]", "", "sets the mouse cursor", W},
    {152, "SETICON", WI, 2, 2, "window, icon", "", "sets the window's icon", W},
    {210, "SETFOCUS", WI, 1, 2, "window [, control]", "", "gives the keyboard focus", W},
    {238, "SETDIALOGKEYS", WI, 2, 2, "window, flag", "", "lets Tab and Enter move between controls", W},
    {244, "SETWINDOWDATA", WI, 2, 2, "window, variable", "", "stores a value with the window", W},
    {245, "GETWINDOWDATA", WI, 2, 2, "window, variable", "", "reads the stored value", W},
    { 19, "GETBITMAPSIZE", WI, 3, 3, "bitmap, width, height", "", "a bitmap's size into two variables", W},

    // Drawing
    { 26, "SETBACKMODE", DR, 2, 2, "window, mode", "", "text background mode", W},
    { 28, "MOVETO", DR, 3, 3, "window, x, y", "", "sets the current drawing position", W},
    { 30, "SETPENCOLOR", DR, 2, 2, "window, colour", "", "colour of lines and text", W},
    { 31, "SETBACKCOLOR", DR, 2, 2, "window, colour", "", "text background colour", W},
    { 32, "SETDRAWMODE", DR, 2, 2, "window, mode", "", "raster operation of drawing", W},
    { 33, "SETFONT", DR, 4, 6, "window, face, points, weight [, flags [, control]]", "", "font of a window or control", W},
    { 38, "FLOODFILL", DR, 4, 4, "window, x, y, colour", "", "fills an area", W},
    { 46, "DRAWLINE", DR, 3, 6, "window, x, y [, x2, y2] [, colour]", "", "draws a line", W},
    { 47, "SETPIXEL", DR, 3, 4, "window, x, y [, colour]", "", "sets one pixel", W},
    { 48, "DRAWRECT", DR, 5, 7, "window, x, y, width, height [, colour [, fill]]", "", "draws a rectangle", W},
    { 49, "DRAWCIRCLE", DR, 4, 6, "window, cx, cy, radius [, colour [, fill]]", "", "draws a circle", W},
    { 50, "DRAWELLIPSE", DR, 5, 7, "window, x, y, width, height [, colour [, fill]]", "", "draws an ellipse", W},
    {146, "GETDRAWCONTEXT", DR, 1, 1, "window", "INT", "a device context handle for library calls", W},
    {147, "RELEASEDRAWCONTEXT", DR, 2, 2, "window, handle", "", "releases it", W},
    {211, "TEXTEXTENT", DR, 4, 4, "window, text, width, height", "", "size of a text into two variables", W},
    {219, "GETPIXEL", DR, 3, 3, "window, x, y", "INT", "colour of a pixel", W},
    {225, "CLEARWINDOW", DR, 2, 2, "window, colour", "", "clears the window to a colour", W},
    {246, "GETDRAWPOSITION", DR, 3, 3, "window, x, y", "", "current drawing position into two variables", W},
    {248, "GETCARETPOS", DR, 3, 3, "window, x, y", "", "caret position into two variables", W},

    // Images and printing
    {148, "LOADIMAGE", IM, 2, 2, "source, kind", "INT", "loads a bitmap, icon or picture; a handle", W},
    {149, "SHOWIMAGE", IM, 5, 8, "window, handle, kind, x, y [, width, height [, rop]]", "", "draws an image", W},
    {150, "FREEIMAGE", IM, 2, 2, "handle, kind", "", "releases an image", W},
    {190, "PRINTWINDOW", IM, 1, 1, "window", "", "prints a window", W},
    {191, "DEFAULTPRINTER", IM, 0, 0, "", "STRING", "the default printer's name", W},
    {192, "OPENPRINTERJOB", IM, 3, 3, "printer, document, datatype", "INT", "starts a raw print job", W},
    {193, "CLOSEPRINTERJOB", IM, 1, 1, "handle", "", "ends a print job", W},
    {194, "PRINTERNEWPAGE", IM, 1, 1, "handle", "", "starts a new page", W},
    {195, "PRINTERWRITE", IM, 1, 25, "handle, value, ...", "", "writes a line to a print job", W},
    {196, "PRINTDIALOG", IM, 5, 5, "owner, from, to, copies, collate", "STRING", "the print dialog", W},

    // Menus
    { 11, "SETMENUBAR", MN, 1, 25, "window, item, ...", "", "builds a menu bar", W | ST_FREE_TEXT},
    { 60, "INSERTMENUS", MN, 2, 25, "window, position, item, ...", "", "inserts menus into the bar", W | ST_FREE_TEXT},
    {189, "POPUPMENU", MN, 3, 25, "window, x, y, item, ...", "", "shows a context menu", W | ST_FREE_TEXT},
    {241, "LOADMENU", MN, 2, 2, "window, resource", "INT", "loads a menu resource", W},
    {226, "ADDMENUITEM", MN, 5, 5, "window, menu, text, flags, id", "", "adds a menu item", W},
    {227, "REMOVEMENUITEM", MN, 3, 3, "window, menu, id", "", "removes a menu item", W},
    {224, "ENABLEMENU", MN, 3, 3, "window, menu, flag", "", "enables or greys a menu", W},
    {184, "ENABLEMENUITEM", MN, 3, 3, "window, id, flag", "", "enables or greys an item", W},
    {185, "CHECKMENUITEM", MN, 3, 3, "window, id, flag", "", "checks or unchecks an item", W},

    // Dialogs
    {128, "CREATEDIALOG", DG, 9, 9, "dialog, x, y, width, height, style, parent, title, handler", "", "defines a dialog", W},
    {209, "SHOWDIALOG", DG, 1, 1, "dialog", "INT", "shows a dialog modeless", W},
    {129, "RUNDIALOG", DG, 1, 1, "dialog", "INT", "runs a dialog modal; its result", W},
    {131, "CLOSEDIALOG", DG, 1, 2, "dialog [, result]", "", "closes a dialog", W},
    {212, "CHOOSEFONT", DG, 5, 6, "window, size, weight, style, colour [, face]", "STRING", "the font dialog", W},
    { 51, "CHOOSECOLOR", DG, 1, 2, "window [, colour]", "INT", "the colour dialog", W},

    // Controls
    { 10, "ADDCONTROLS", CO, 2, 25, "window, description, ...", "", "creates controls", W | ST_FREE_TEXT},
    {124, "SETSCROLLPOS", CO, 3, 3, "window, id, position", "", "sets a scroll bar's position", W},
    {125, "GETSCROLLPOS", CO, 2, 2, "window, id", "INT", "a scroll bar's position", W},
    {126, "SETSCROLLRANGE", CO, 4, 4, "window, id, minimum, maximum", "", "sets a scroll bar's range", W},
    {127, "GETSCROLLRANGE", CO, 4, 4, "window, id, minimum, maximum", "", "a scroll bar's range into two variables", W},
    {132, "ADDITEM", CO, 3, 3, "window, id, text", "", "appends an item to a list", W},
    {133, "INSERTITEM", CO, 4, 4, "window, id, index, text", "", "inserts an item", W},
    {134, "GETITEMTEXT", CO, 3, 3, "window, id, index", "STRING", "an item's text", W},
    {135, "DELETEITEM", CO, 3, 3, "window, id, index", "", "deletes an item", W},
    {136, "GETITEMCOUNT", CO, 2, 2, "window, id", "INT", "number of items", W},
    {137, "ISITEMSELECTED", CO, 3, 3, "window, id, index", "INT", "1 when the item is selected", W},
    {138, "GETSELECTION", CO, 2, 2, "window, id", "INT", "index of the selection, -1 for none", W},
    {139, "SELECTITEM", CO, 3, 3, "window, id, index", "", "selects an item", W},
    {220, "SETHORIZONTALEXTENT", CO, 3, 3, "window, id, width", "", "horizontal scroll width of a list", W},
    {197, "SETCOLUMNWIDTH", CO, 3, 3, "window, id, width", "", "column width of a list", W},
    {  9, "GETCHECK", CO, 2, 2, "window, id", "INT", "check state of a button", W},
    { 54, "SETCHECK", CO, 3, 3, "window, id, state", "", "sets a button's check state", W},
    {186, "ENABLECONTROL", CO, 3, 3, "window, id, flag", "", "enables or disables a control", W},
    {198, "CONTROLEXISTS", CO, 2, 2, "window, id", "INT", "1 when the control exists", W},
    { 34, "GETCONTROLTEXT", CO, 2, 2, "window, id", "STRING", "a control's text", W},
    { 40, "SETCONTROLTEXT", CO, 3, 3, "window, id, text", "", "sets a control's text", W},
    {188, "SETCONTROLCOLORS", CO, 4, 4, "window, id, text, background", "", "a control's colours", W},
    {221, "SENDMESSAGE", CO, 4, 5, "target, message, param1, param2 [, control]", "INT", "sends a window message", W},
    {242, "CREATETOOLBAR", CO, 4, 5, "window, bitmap, id, buttons [, style]", "INT", "creates a toolbar", W},
    {208, "BROWSERCOMMAND", CO, 3, 3, "window, command, text", "", "commands for a window's browser", W},
    {222, "CONTROLCOMMAND", CO, 3, 25, "window, id, command, ...", "", "one of the control sub-commands", W},
};
// The count comes from the array's size, so rows can be added or moved without touching it. Both
// lookups below stop at this bound.
const int kStatementCount = sizeof kStatements / sizeof kStatements[0];

// Compares a name of a blank-separated list with [word, word + len).
static bool ListHas(const char* names, const char* word, size_t len) {
    // Walks the list one name at a time, leaving the loop at the terminating NUL of names. Only
    // len characters of word are read, so word may point into a longer line of source.
    for (const char* p = names; *p;) {
        // n is the length of the current name up to the next blank or the end. For "GOSUB CALLSUB"
        // it is 5 and then 7.
        size_t n = strcspn(p, " ");
        // A name matches only when its length equals len and strncasecmp finds the letters equal
        // ignoring case. Without the length test, the word "FOR" would also match the front of
        // "FORSTART". With the word "callsub" and len 7, GOSUB is skipped on length and CALLSUB
        // matches.
        if (n == len && strncasecmp(p, word, len) == 0) return true;
        // Steps over the name and then over every blank that follows, so doubled blanks between
        // names produce no empty name.
        p += n;
        while (*p == ' ') p++;
    }
    return false;
}

// Returns the first row whose slot equals slot, or nullptr when none does. The rows are grouped by
// topic rather than sorted by slot, so the scan is linear. A slot listed twice would only ever
// find its earlier row.
const StatementInfo* StatementOfSlot(int slot) {
    for (int i = 0; i < kStatementCount; i++)
        if (kStatements[i].slot == slot) return &kStatements[i];
    return nullptr;
}

// Finds a statement by any of its names, case-insensitively. The first row in table order whose
// list holds the word wins, and nullptr means no row does. For example, "Wend" with len 4 finds
// the WEND WHILEEND row, just as "whileend" with len 8 does.
const StatementInfo* StatementOfWord(const char* word, unsigned long len) {
    for (int i = 0; i < kStatementCount; i++)
        if (ListHas(kStatements[i].names, word, len)) return &kStatements[i];
    return nullptr;
}
