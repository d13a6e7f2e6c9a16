/*
 * Registers the image-loading, image-drawing, image-freeing and printer statements by storing
 * Keltra member functions in the engine's handler table under their statement codes.
 */
#include "ui/bind.h"

// The image and printing statements.
void BindImages(Keltra& k) {
    // Each assignment overwrites whatever that statement code's slot held before.
    k.handlers[CODE_LOADIMAGE] = &Keltra::CmdLoadImage;
    k.handlers[CODE_SHOWIMAGE] = &Keltra::CmdShowImage;
    k.handlers[CODE_FREEIMAGE] = &Keltra::CmdFreeImage;
    k.handlers[CODE_PRINTWINDOW] = &Keltra::CmdPrintWindow;
    k.handlers[CODE_DEFAULTPRINTER] = &Keltra::CmdDefaultPrinter;
    k.handlers[CODE_OPENPRINTERJOB] = &Keltra::CmdOpenPrinterJob;
    k.handlers[CODE_CLOSEPRINTERJOB] = &Keltra::CmdClosePrinterJob;
    k.handlers[CODE_PRINTERNEWPAGE] = &Keltra::CmdPrinterNewPage;
    k.handlers[CODE_PRINTERWRITE] = &Keltra::CmdPrinterWrite;
    k.handlers[CODE_PRINTDIALOG] = &Keltra::CmdPrintDialog;
}
