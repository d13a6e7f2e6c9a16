// CPicture: a system OLE picture (JPEG, GIF, PNG, BMP, icon or metafile as
// the system's picture loader reads them), loaded from a file or from an
// RTIMAGE resource of the engine's own executable.
//
// Programs name a picture by a small number from the table of live
// pictures: on x64 an object address does not fit the 32-bit INT a program
// keeps, and a number that names no live picture is never dereferenced.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <cstdint>

class CPicture {
public:
    CPicture() = default;
    virtual ~CPicture() { Release(); }
    // Releases the picture; deletes the object when deleteSelf is set.
    virtual void Destroy(bool deleteSelf);

    bool LoadFromFile(const char* path);
    bool LoadFromResource(HMODULE module, const char* name);
    // The natural size in hundredths of a millimetre.
    bool GetSize(LONG* width, LONG* height) const;
    // Draws the whole picture upright into (x, y, cx, cy).
    bool Render(HDC dc, int x, int y, int cx, int cy) const;

    IPicture* m_pPicture = nullptr;

private:
    void Release();
    bool LoadFromMemory(const void* bytes, size_t size);
};

// The table of live pictures. AddPicture takes ownership and gives the
// picture's number (0 when the table cannot take it, and p is deleted).
uint32_t AddPicture(CPicture* p);
// The live picture a number names, else null.
CPicture* FindPicture(uint32_t number);
// Destroys and deletes the picture a number names; false when none.
bool DeletePicture(uint32_t number);
