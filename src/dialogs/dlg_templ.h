// CDlgTempl: an in-memory dialog template (the system's DLGTEMPLATE and
// DLGITEMTEMPLATE layout, texts in UTF-16) that collects a dialog's items
// and builds the template block each time the dialog is shown.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

class CDlgTempl {
public:
    class CDlgItemTempl {
    public:
        DLGITEMTEMPLATE header;         // 18 bytes as the system reads them
        std::vector<WCHAR> cls;         // zero-terminated
        std::vector<WCHAR> title;       // zero-terminated
        size_t Size() const;            // its bytes in a built template, 4-aligned
    };

    CDlgTempl();
    ~CDlgTempl();
    CDlgTempl(const CDlgTempl&) = delete;
    CDlgTempl& operator=(const CDlgTempl&) = delete;

    void SetHeader(DWORD style, short x, short y, short cx, short cy);
    void SetTitle(const char* text);
    void SetFont(const char* face, WORD points);     // null face: no font
    void AddItem(short x, short y, short cx, short cy, WORD id, DWORD style, const char* cls,
                 const char* title, DWORD exStyle);
    const CDlgItemTempl* FindItem(WORD id) const;
    int ItemCount() const { return (int)m_items.size(); }

    // The template block: null when one is built and still in use, or when
    // memory ran out. Discard gives it back.
    const DLGTEMPLATE* Build();
    void Discard();
    bool Built() const { return m_locked != nullptr; }

private:
    HLOCAL m_hMem = nullptr;
    void* m_locked = nullptr;
    std::vector<CDlgItemTempl*> m_items;
    DLGTEMPLATE m_header;
    WORD m_pointSize = 0;
    std::vector<WCHAR> m_menu, m_class, m_title, m_font;
    size_t HeaderSize() const;
};

// The program's 8-bit text as a zero-terminated UTF-16 array.
std::vector<WCHAR> WideText(const char* text);
