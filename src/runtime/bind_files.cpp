/*
 * Fills the file statement codes' slots in the handler table, then sets the data state's closeFile
 * hook to CloseFileCell, so the data state can reach this subsystem's routine for closing a file
 * cell.
 */
#include "data/data_state.h"
#include "runtime/files.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindFiles() {
    handlers[CODE_OPENFILE] = &Keltra::CmdOpenFile;
    handlers[CODE_CLOSEFILE] = &Keltra::CmdCloseFile;
    handlers[CODE_READFILE] = &Keltra::CmdReadFile;
    handlers[CODE_WRITEFILE] = &Keltra::CmdWriteFile;
    handlers[CODE_FILEDIALOG] = &Keltra::CmdFileDialog;
    handlers[CODE_ENDOFFILE] = &Keltra::CmdEndOfFile;
    handlers[CODE_FILEPOSITION] = &Keltra::CmdFilePosition;
    handlers[CODE_READRECORD] = &Keltra::CmdReadRecord;
    handlers[CODE_WRITERECORD] = &Keltra::CmdWriteRecord;
    Data(*this).hooks.closeFile = CloseFileCell;
}
