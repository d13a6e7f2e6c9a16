// Allocation of variable records (see record_blocks.cpp): zeroed on the
// way out; any record may be given back here, and any record from here
// may also go to free().
#pragma once
struct Variable;

Variable* NewVariableRecord();
void FreeVariableRecord(Variable* r);

// The cell of a scalar of a number type (8 zeroed bytes, enough for any of
// them), kept the same way: a block from here may also go to free(), and
// only a block that came from malloc with at least 8 bytes may come back.
unsigned char* NewNumberCell();
void FreeNumberCell(unsigned char* cell);
