/* Adds the harness's test printer to a Wine prefix: Wine's PostScript
 * driver with the PPD given, on port LPT1: (which the prefix's spooler
 * settings send to a file), made the default printer.
 *
 *   add-printer.exe NAME PPD_PATH
 */
#include <windows.h>
#include <winspool.h>
#include <stdio.h>

int wmain(int argc, WCHAR **argv)
{
    DRIVER_INFO_3W di = {0};
    PRINTER_INFO_2W pi = {0};
    HANDLE printer;
    WCHAR raw[] = L"RAW", winprint[] = L"winprint", driver[] = L"wineps.drv", empty[] = L"";
    WCHAR env[] = L"Windows x64", port[] = L"LPT1:";

    if (argc != 3) {
        fprintf(stderr, "usage: add-printer NAME PPD_PATH\n");
        return 2;
    }
    di.cVersion = 3;
    di.pName = argv[1];
    di.pEnvironment = env;
    di.pDriverPath = driver;
    di.pDataFile = argv[2];
    di.pConfigFile = driver;
    di.pDefaultDataType = raw;
    if (!AddPrinterDriverExW(NULL, 3, (BYTE *)&di, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        fprintf(stderr, "add-printer: the driver was not added (error %lu)\n", GetLastError());
        return 1;
    }
    pi.pPrinterName = argv[1];
    pi.pDriverName = argv[1];
    pi.pPortName = port;
    pi.pPrintProcessor = winprint;   /* passes the driver's PostScript through */
    pi.pDatatype = raw;
    pi.pParameters = empty;
    pi.pShareName = empty;
    pi.pSepFile = empty;
    printer = AddPrinterW(NULL, 2, (BYTE *)&pi);
    if (!printer && GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
        fprintf(stderr, "add-printer: the printer was not added (error %lu)\n", GetLastError());
        return 1;
    }
    if (printer) ClosePrinter(printer);
    if (!SetDefaultPrinterW(argv[1])) {
        fprintf(stderr, "add-printer: not made the default printer (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
