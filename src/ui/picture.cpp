// CPicture loading through the system's OLE picture loader, and the table
// of live pictures.
#include "ui/picture.h"
#include <cstdio>
#include <memory>
#include <unordered_map>

// IID_IPicture, spelled out so that no import library is needed for it.
static const IID kIidPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Files of more than this are no picture a program draws; refusing them
// keeps a huge file from exhausting memory.
enum : size_t { PICTURE_FILE_MAX = 256u << 20 };

void CPicture::Release() {
    if (m_pPicture) m_pPicture->Release();
    m_pPicture = nullptr;
}

void CPicture::Destroy(bool deleteSelf) {
    Release();
    if (deleteSelf) delete this;
}

bool CPicture::LoadFromMemory(const void* bytes, size_t size) {
    Release();
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    memcpy(p, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {   // the stream frees the block
        GlobalFree(block);
        return false;
    }
    // The loader makes its decoders through COM; the engine's thread has
    // OLE initialised, but a second call is harmless when it has.
    static const HRESULT com = CoInitialize(nullptr);
    (void)com;
    void* pic = nullptr;
    HRESULT hr = OleLoadPicture(stream, (LONG)size, FALSE, kIidPicture, &pic);
    stream->Release();
    if (FAILED(hr) || !pic) return false;
    m_pPicture = static_cast<IPicture*>(pic);
    return true;
}

bool CPicture::LoadFromFile(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    bool ok = false;
    if (fseek(f, 0, SEEK_END) == 0) {
        long size = ftell(f);
        if (size > 0 && (size_t)size <= PICTURE_FILE_MAX && fseek(f, 0, SEEK_SET) == 0) {
            std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
            if (buf && fread(buf.get(), 1, (size_t)size, f) == (size_t)size)
                ok = LoadFromMemory(buf.get(), (size_t)size);
        }
    }
    fclose(f);
    return ok;
}

bool CPicture::LoadFromResource(HMODULE module, const char* name) {
    HRSRC res = FindResourceA(module, name, "RTIMAGE");
    if (!res) return false;
    DWORD size = SizeofResource(module, res);
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    return bytes && LoadFromMemory(bytes, size);
}

bool CPicture::GetSize(LONG* width, LONG* height) const {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (!m_pPicture || FAILED(m_pPicture->get_Width(&w)) || FAILED(m_pPicture->get_Height(&h)))
        return false;
    *width = w;
    *height = h;
    return true;
}

// The picture's rows run upwards in its own units: the source starts at
// its bottom edge with a negative height.
bool CPicture::Render(HDC dc, int x, int y, int cx, int cy) const {
    LONG w, h;
    if (!GetSize(&w, &h)) return false;
    return SUCCEEDED(m_pPicture->Render(dc, x, y, cx, cy, 0, h, w, -h, nullptr));
}

// ---- the table of live pictures ------------------------------------------

static std::unordered_map<uint32_t, CPicture*>& Pictures() {
    static std::unordered_map<uint32_t, CPicture*> table;
    return table;
}

uint32_t AddPicture(CPicture* p) {
    static uint32_t next = 1;
    auto& t = Pictures();
    // Numbers are not reused soon, so a freed number stays an error.
    for (uint32_t tries = 0; tries < 0x10000; tries++) {
        uint32_t n = next++;
        if (next > 0x7FFFFFFF) next = 1;
        if (n && !t.count(n)) {
            t[n] = p;
            return n;
        }
    }
    p->Destroy(true);
    return 0;
}

CPicture* FindPicture(uint32_t number) {
    auto& t = Pictures();
    auto it = t.find(number);
    return it == t.end() ? nullptr : it->second;
}

bool DeletePicture(uint32_t number) {
    auto& t = Pictures();
    auto it = t.find(number);
    if (it == t.end()) return false;
    CPicture* p = it->second;
    t.erase(it);
    p->Destroy(true);
    return true;
}
