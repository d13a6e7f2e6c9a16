// The table of live window objects, the thin CWnd base, and the window list.
#include "ui/wnd.h"
#include "data/data_state.h"

static const char kObjectProp[] = "KeltraObject";

CWnd::CWnd() {}
CWnd::~CWnd() { Detach(); }

BOOL CWnd::DestroyWindow() {
    if (!Alive()) return TRUE;
    return ::DestroyWindow(m_hWnd);
}

// The object is found through a window property: the user-data word of
// the window belongs to the program (window data statements, library calls).
CWnd* CWnd::FromHandle(HWND h) {
    return h ? static_cast<CWnd*>(GetPropA(h, kObjectProp)) : nullptr;
}

void CWnd::Attach(HWND h) {
    m_hWnd = h;
    SetPropA(h, kObjectProp, this);
}

void CWnd::Detach() {
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kObjectProp) == this)
        RemovePropA(m_hWnd, kObjectProp);
    m_hWnd = nullptr;
}

void DeleteWindowObject(CWnd* w) {
    if (!w) return;
    if (w->m_nInProc > 0) w->m_bDeletePending = true;
    else delete w;
}

UiState& Ui(Keltra& k) {
    UiState& u = k.Ext<UiState>(EXT_UI);
    u.owner = &k;
    return u;
}

void RegisterObject(Keltra& k, CWnd* w) {
    UiState& u = Ui(k);
    // Ids are never given out twice in a run: a stale number stays stale.
    w->m_id = u.nextId++;
    u.byId[w->m_id] = w;
    u.live.insert(w);
}

void ForgetObject(Keltra& k, CWnd* w) {
    UiState& u = Ui(k);
    u.byId.erase(w->m_id);
    u.live.erase(w);
    k.windowList.Remove(w);
    Data(k).heldRecords.erase(&w->m_userRecord);
}

CWnd* LiveObject(Keltra& k, uintptr_t value) {
    if (!value) return nullptr;
    UiState& u = Ui(k);
    CWnd* asObject = reinterpret_cast<CWnd*>(value);
    if (u.live.count(asObject)) return asObject;
    if (value > 0xFFFFFFFFu) return nullptr;
    auto it = u.byId.find((uint32_t)value);
    return it == u.byId.end() ? nullptr : it->second;
}

CWnd* LiveAddress(Keltra& k, const void* object) {
    CWnd* w = static_cast<CWnd*>(const_cast<void*>(object));
    return object && Ui(k).live.count(w) ? w : nullptr;
}

uint32_t ObjectId(Keltra& k, CWnd* w) {
    return w && Ui(k).live.count(w) ? w->m_id : 0;
}

void ListAddHead(Keltra& k, CWnd* w) {
    k.windowList.Remove(w);
    k.windowList.AddHead(w);
}

void ListRemove(Keltra& k, CWnd* w) {
    k.windowList.Remove(w);
}

// Every object of the run goes: its system window first, then the object
// (an object still in a window procedure goes when that returns).
static void DestroyAll(UiState& u, bool deleteObjects) {
    if (!u.owner) return;
    Keltra& k = *u.owner;
    while (!u.live.empty()) {
        CWnd* w = *u.live.begin();
        w->m_pInterp = nullptr;           // no event reaches the program now
        ForgetObject(k, w);
        w->DestroyWindow();
        if (deleteObjects) DeleteWindowObject(w);
    }
    k.windowList.RemoveAll();
    k.constants[72] = 0;
}

// The objects stay allocated until the variables holding them are released
// (the release hook finds them no longer live and leaves them to Reset).
void UiState::BeforeErrorReport() {
    if (!owner) return;
    for (CWnd* w : live) w->m_pInterp = nullptr;
    std::unordered_set<CWnd*> all = live;
    for (CWnd* w : all) w->DestroyWindow();
    owner->windowList.RemoveAll();
}

void UiState::Reset() {
    DestroyAll(*this, true);
    byId.clear();
    nextId = 1;
}
