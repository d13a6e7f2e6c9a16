// Allocation of variable records (see record_blocks.cpp): zeroed on the
// way out; any record may be given back here, and any record from here
// may also go to free().
#pragma once
struct Variable;

Variable* NewVariableRecord();
void FreeVariableRecord(Variable* r);
