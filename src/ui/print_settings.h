// The print dialog's printer settings, shared by the printing statements.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <string>

// Options every printing statement gives the print dialog: no selection
// choice, copies kept in the printer settings, no print-to-file box.
enum : DWORD { PRINT_DIALOG_OPTIONS = PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE };

// The name a program sees for the printer of the settings: the port of a
// network printer ("\\server\..."), else the device name.
std::string PrinterName(HGLOBAL devNames);
// Frees the settings the dialog returned.
void FreePrinterSettings(PRINTDLGA& pd);
