#include "ui/bind.h"

// The image and printing statements.
void BindImages(Keltra& k) {
    k.handlers[148] = &Keltra::CmdLoadImage;
    k.handlers[149] = &Keltra::CmdShowImage;
    k.handlers[150] = &Keltra::CmdFreeImage;
    k.handlers[190] = &Keltra::CmdPrintWindow;
    k.handlers[191] = &Keltra::CmdDefaultPrinter;
    k.handlers[192] = &Keltra::CmdOpenPrinterJob;
    k.handlers[193] = &Keltra::CmdClosePrinterJob;
    k.handlers[194] = &Keltra::CmdPrinterNewPage;
    k.handlers[195] = &Keltra::CmdPrinterWrite;
    k.handlers[196] = &Keltra::CmdPrintDialog;
}
