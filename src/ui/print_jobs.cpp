// Raw printer jobs (slots 192-195): text written straight to a printer in
// the data type the program names.
//
// Programs name an open job by a small number: on x64 a printer handle
// need not fit the 32-bit INT they keep. A number that names no open job
// is error 25; 0 (a job that failed to open) does nothing.
#include <cstring>
#include <unordered_map>
#include <vector>
#include "runtime/console_state.h"
#include "ui/ui_args.h"
#include <winspool.h>

static std::unordered_map<int32_t, HANDLE>& Jobs() {
    static std::unordered_map<int32_t, HANDLE> jobs;
    return jobs;
}

static int32_t AddJob(HANDLE printer) {
    static int32_t next = 1;
    auto& jobs = Jobs();
    while (jobs.count(next) || next <= 0) next = next <= 0 ? 1 : next + 1;
    jobs[next] = printer;
    return next++;
}

// The printer of job number arg index; null for job 0 (rec stays good),
// null with error 25 for a number that names no open job.
static HANDLE JobArg(Keltra& k, StatementRecord* rec, int index, int32_t* number) {
    if (!NumberArgs(k, rec, index, 1, number)) return nullptr;
    if (*number == 0) return nullptr;
    auto it = Jobs().find(*number);
    if (it == Jobs().end()) {
        k.error = ERR_NO_OBJECT;
        return nullptr;
    }
    return it->second;
}

static bool BeforeVersion5() { return LOBYTE(LOWORD(GetVersion())) < 5; }

// Slot 192: printer, document, data type. INT: the job's number, 0 when
// the printer cannot be opened or refuses the document or page.
StatementRecord* Keltra::CmdOpenPrinterJob(StatementRecord* rec) {
    if (rec->argCount != 3) return Fail(ERR_ARG_COUNT);
    std::string text[3];
    for (int i = 0; i < 3; i++) {
        ValueRecord v;
        if (!EvaluateArgument(&v, rec, i, T_STRING)) return nullptr;
        text[i] = v.text ? v.text : "";
    }
    char* datatype = &text[2][0];
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA defaults = {datatype, nullptr, PRINTER_ACCESS_USE};
    BOOL opened = BeforeVersion5() ? OpenPrinterA(&text[0][0], &printer, nullptr)
                                   : OpenPrinterA(&text[0][0], &printer, &defaults);
    int32_t job = 0;
    if (opened && printer) {
        DOC_INFO_1A doc = {&text[1][0], nullptr, BeforeVersion5() ? nullptr : datatype};
        if (!StartDocPrinterA(printer, 1, reinterpret_cast<BYTE*>(&doc))) {
            ClosePrinter(printer);
        } else if (!StartPagePrinter(printer)) {
            EndDocPrinter(printer);
            ClosePrinter(printer);
        } else {
            job = AddJob(printer);
        }
    }
    SetResultInt(rec, job);
    return error ? nullptr : rec;
}

// Slot 193: job. Ends the page and the job; the printer then takes it.
StatementRecord* Keltra::CmdClosePrinterJob(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    int32_t number;
    HANDLE printer = JobArg(*this, rec, 0, &number);
    if (!printer) return error ? nullptr : rec;
    if (BeforeVersion5()) {
        DWORD written;
        char formFeed = 12;
        WritePrinter(printer, &formFeed, 1, &written);
    }
    EndPagePrinter(printer);
    EndDocPrinter(printer);
    ClosePrinter(printer);
    Jobs().erase(number);
    return rec;
}

// Slot 194: job. Ends the page and starts the next.
StatementRecord* Keltra::CmdPrinterNewPage(StatementRecord* rec) {
    if (rec->argCount != 1) return Fail(ERR_ARG_COUNT);
    int32_t number;
    HANDLE printer = JobArg(*this, rec, 0, &number);
    if (!printer) return error ? nullptr : rec;
    EndPagePrinter(printer);
    StartPagePrinter(printer);
    return rec;
}

// The line buffer holds 32767 bytes with the line end; longer text is cut.
enum { JOB_LINE_MAX = 32767 };

// Slot 195: job, values... One line of the values as the print statement
// formats them, and a line end. An argument that fails writes nothing.
StatementRecord* Keltra::CmdPrinterWrite(StatementRecord* rec) {
    if (rec->argCount < 1) return Fail(ERR_ARG_COUNT);
    int32_t number;
    HANDLE printer = JobArg(*this, rec, 0, &number);
    if (error) return nullptr;
    std::vector<char> buf(JOB_LINE_MAX + 1);   // a value may run a subroutine that writes too
    char* line = buf.data();
    const size_t room = JOB_LINE_MAX - 2;   // the line end always fits
    size_t len = 0;
    for (int i = 1; i < rec->argCount; i++) {
        if (!rec->argText[i][0]) continue;
        ValueRecord v;
        if (!EvaluateArgument(&v, rec, i, T_ANYTHING)) return nullptr;
        if (len < room) len += FormatPrintValue(*this, v, line + len, room + 1 - len);
    }
    line[len++] = '\r';
    line[len++] = '\n';
    if (printer) {
        DWORD written = 0;
        WritePrinter(printer, line, (DWORD)len, &written);
    }
    return rec;
}
