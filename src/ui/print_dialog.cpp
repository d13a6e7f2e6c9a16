// The print dialog (slot 196) and the default printer's name (slot 191).
#include "ui/print_settings.h"
#include "ui/ui_args.h"

std::string PrinterName(HGLOBAL devNames) {
    std::string name;
    const DEVNAMES* dn = devNames ? static_cast<const DEVNAMES*>(GlobalLock(devNames)) : nullptr;
    if (!dn) return name;
    const char* base = reinterpret_cast<const char*>(dn);
    const char* port = base + dn->wOutputOffset;
    name = port[0] == '\\' ? port : base + dn->wDeviceOffset;
    GlobalUnlock(devNames);
    return name;
}

void FreePrinterSettings(PRINTDLGA& pd) {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    pd.hDevMode = pd.hDevNames = nullptr;
}

// Slot 191: the default printer's name, asked of the print dialog without
// showing it; empty when there is no printer.
StatementRecord* Keltra::CmdDefaultPrinter(StatementRecord* rec) {
    if (rec->argCount != 0) return Fail(ERR_ARG_COUNT);
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_NOPAGENUMS | PRINT_DIALOG_OPTIONS;
    std::string name;
    if (PrintDlgA(&pd)) name = PrinterName(pd.hDevNames);
    FreePrinterSettings(pd);
    SetResultText(rec, name.c_str());
    return error ? nullptr : rec;
}

// Slot 196: owner, from-page, to-page, copies, collate (INT variables).
// The dialog offers the range from-page..to-page; when the user confirms,
// the variables receive the chosen pages (-1 each when no pages were
// chosen), copies and collation, and the result is the printer's name.
// Cancelled: the empty text, the variables unchanged.
StatementRecord* Keltra::CmdPrintDialog(StatementRecord* rec) {
    if (rec->argCount != 5) return Fail(ERR_ARG_COUNT);
    CWnd* owner = TargetArg(*this, rec, 0);
    if (!owner) error = 0;   // any other owner value means no owner
    int32_t* v[4];
    for (int i = 0; i < 4; i++)
        if (!(v[i] = IntVariableArg(*this, rec, 1 + i))) return nullptr;
    int32_t* from = v[0], *to = v[1], *copies = v[2], *collate = v[3];
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner && owner->Alive() ? owner->m_hWnd : nullptr;
    pd.Flags = PD_RETURNDC | PRINT_DIALOG_OPTIONS;
    pd.nMinPage = pd.nFromPage = (WORD)*from;
    pd.nMaxPage = pd.nToPage = (WORD)*to;
    pd.nCopies = (WORD)*copies;
    std::string name;
    if (PrintDlgA(&pd)) {
        bool pages = (pd.Flags & PD_PAGENUMS) != 0;
        *from = pages ? pd.nFromPage : -1;
        *to = pages ? pd.nToPage : -1;
        *copies = pd.nCopies;
        bool collated = (pd.Flags & PD_COLLATE) != 0;
        if (const DEVMODEA* dm = pd.hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode)) : nullptr) {
            if (dm->dmFields & DM_COPIES) *copies = dm->dmCopies;
            if (dm->dmFields & DM_COLLATE) collated = dm->dmCollate == DMCOLLATE_TRUE;
            GlobalUnlock(pd.hDevMode);
        }
        *collate = collated ? 1 : 0;
        name = PrinterName(pd.hDevNames);
        if (pd.hDC) DeleteDC(pd.hDC);
    }
    FreePrinterSettings(pd);
    SetResultText(rec, name.c_str());
    return error ? nullptr : rec;
}
