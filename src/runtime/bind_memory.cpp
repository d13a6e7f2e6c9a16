#include "engine/keltra.h"

// Binds this subsystem's statement handlers into the table.
void Keltra::BindMemory() {
    handlers[CODE_RESIZEMEMORY] = &Keltra::CmdResizeMemory;
    handlers[CODE_FREEMEMORY] = &Keltra::CmdFreeMemory;
    handlers[CODE_READMEMORY] = &Keltra::CmdReadMemory;
    handlers[CODE_WRITEMEMORY] = &Keltra::CmdWriteMemory;
}
