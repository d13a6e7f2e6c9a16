// Building in-memory dialog templates.
#include "dialogs/dlg_templ.h"
#include <cstring>

// DLGTEMPLATE and DLGITEMTEMPLATE are packed to 18 bytes in the system headers. Build copies
// exactly 18 bytes of each header, so any other size would shift every field that follows.
static_assert(sizeof(DLGTEMPLATE) == 18, "the dialog header is 18 bytes");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "the item header is 18 bytes");

// The count from the first call includes the terminator, so the vector already ends in zero. When
// conversion fails (n is 0), the result is a single zero, which is an empty text.
std::vector<WCHAR> WideText(const char* text) {
    if (!text) text = "";
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> w(n > 0 ? (size_t)n : 1, 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
    return w;
}

static size_t Bytes(const std::vector<WCHAR>& a) { return a.size() * sizeof(WCHAR); }
// Rounds down to a multiple of 4. Callers add 3 first, so the pair rounds up: 57 and 60 both
// become 60.
static size_t Align4(size_t n) { return n & ~(size_t)3; }

size_t CDlgTempl::CDlgItemTempl::Size() const {
    // The 18-byte header, the zero-terminated class and title, and a 2-byte creation-data count,
    // padded up to 4. Class BUTTON (14 bytes) and title OK (6 bytes) give 18 + 14 + 6 + 2 = 40.
    return Align4(18 + Bytes(cls) + Bytes(title) + 2 + 3);
}

// A single zero element means no menu, the system's dialog class, and an empty title until
// SetTitle runs.
CDlgTempl::CDlgTempl() : m_menu(1, 0), m_class(1, 0), m_title(1, 0) {
    memset(&m_header, 0, sizeof m_header);
}

CDlgTempl::~CDlgTempl() {
    Discard();
    for (CDlgItemTempl* i : m_items) delete i;
}

void CDlgTempl::SetHeader(DWORD style, short x, short y, short cx, short cy) {
    // Keeps the font bit as SetFont left it, so SetHeader and SetFont can be called in either
    // order.
    DWORD font = m_header.style & DS_SETFONT;
    m_header.style = (style & ~(DWORD)DS_SETFONT) | font;
    m_header.x = x;
    m_header.y = y;
    m_header.cx = cx;
    m_header.cy = cy;
}

void CDlgTempl::SetTitle(const char* text) { m_title = WideText(text); }

void CDlgTempl::SetFont(const char* face, WORD points) {
    if (!face) {
        m_header.style &= ~(DWORD)DS_SETFONT;
        m_font.clear();
        return;
    }
    m_header.style |= DS_SETFONT;
    m_pointSize = points;
    m_font = WideText(face);
}

void CDlgTempl::AddItem(short x, short y, short cx, short cy, WORD id, DWORD style, const char* cls,
                        const char* title, DWORD exStyle) {
    CDlgItemTempl* item = new CDlgItemTempl;
    item->header.style = style;
    item->header.dwExtendedStyle = exStyle;
    item->header.x = x;
    item->header.y = y;
    item->header.cx = cx;
    item->header.cy = cy;
    item->header.id = id;
    item->cls = WideText(cls);
    item->title = WideText(title);
    m_items.push_back(item);
    m_header.cdit = (WORD)m_items.size();
}

const CDlgTempl::CDlgItemTempl* CDlgTempl::FindItem(WORD id) const {
    for (const CDlgItemTempl* i : m_items)
        if (i->header.id == id) return i;
    return nullptr;
}

size_t CDlgTempl::HeaderSize() const {
    size_t font = (m_header.style & DS_SETFONT) ? Bytes(m_font) + 2 : 0;
    return Align4(18 + Bytes(m_menu) + Bytes(m_class) + Bytes(m_title) + font + 3);
}

const DLGTEMPLATE* CDlgTempl::Build() {
    // A block that is still locked belongs to a shown dialog, and Discard must run before the
    // template can be built again.
    if (m_locked) return nullptr;
    size_t size = HeaderSize();
    for (const CDlgItemTempl* i : m_items) size += i->Size();
    // Zero-filled, so the padding bytes between the parts stay zero.
    m_hMem = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, size);
    if (!m_hMem) return nullptr;
    m_locked = LocalLock(m_hMem);
    if (!m_locked) {
        LocalFree(m_hMem);
        m_hMem = nullptr;
        return nullptr;
    }
    unsigned char* p = static_cast<unsigned char*>(m_locked);
    unsigned char* at = p;
    auto put = [&](const void* src, size_t n) { memcpy(at, src, n); at += n; };
    m_header.cdit = (WORD)m_items.size();
    put(&m_header, 18);
    put(m_menu.data(), Bytes(m_menu));
    put(m_class.data(), Bytes(m_class));
    put(m_title.data(), Bytes(m_title));
    if (m_header.style & DS_SETFONT) {
        put(&m_pointSize, 2);
        put(m_font.data(), Bytes(m_font));
    }
    // Skips the header's padding to the 4-byte boundary where the first item starts; each item
    // below does the same with its own Size.
    at = p + HeaderSize();
    for (const CDlgItemTempl* i : m_items) {
        unsigned char* start = at;
        put(&i->header, 18);
        put(i->cls.data(), Bytes(i->cls));
        put(i->title.data(), Bytes(i->title));
        WORD none = 0;           // no creation data
        put(&none, 2);
        at = start + i->Size();
    }
    return static_cast<const DLGTEMPLATE*>(m_locked);
}

void CDlgTempl::Discard() {
    if (!m_hMem) return;
    LocalUnlock(m_hMem);
    LocalFree(m_hMem);
    m_hMem = nullptr;
    m_locked = nullptr;
}
