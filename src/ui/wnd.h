// The thin window base of the engine's own window classes, and the table
// of live window objects.
//
// Program windows (CKeltraWnd) and dialogs (CKeltraDlg) are C++ objects
// whose addresses live in WINDOW and DIALOG cells. A program can also name
// one by a 32-bit number: an integer literal where a window is expected,
// the event-window entry of the constant table, the size event's second
// parameter. On x64 such a number cannot be an address, so every object
// gets a small id when it is made, and numbers are only ever looked up
// here: a number or an address that names no live object gives null and
// is never dereferenced.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include "engine/keltra.h"

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    virtual bool IsDialog() const { return false; }
    // Destroys the system window (a window object may outlive it).
    virtual BOOL DestroyWindow();

    HWND m_hWnd = nullptr;
    uint32_t m_id = 0;               // the number programs see for this object
    std::string m_strHandler;        // handler subroutine of its events
    Keltra* m_pInterp = nullptr;     // while null no event reaches the program
    // Window procedures of this object under way: it is deleted only when
    // the outermost one has returned (a handler may close its own window).
    int m_nInProc = 0;
    bool m_bDeletePending = false;
    // The user-data word: an INT value, or the record a POINTER aimed at
    // (cleared by the variable store when that record is freed).
    uint32_t m_userWord = 0;
    Variable* m_userRecord = nullptr;

    bool Alive() const { return m_hWnd && IsWindow(m_hWnd); }
    // The object of a system window, if it is one of ours.
    static CWnd* FromHandle(HWND h);
    // Attaches h to this object (the window procedure finds it again).
    void Attach(HWND h);
    // Attaches a dialog's child window that the system made from a template
    // item; a control class also hooks its colour handling in here.
    virtual void SubclassDlgItem(HWND h) { Attach(h); }
    void Detach();
};

// Deletes the object now, or when its outermost window procedure returns.
void DeleteWindowObject(CWnd* w);

struct UiState : SubsystemState {
    std::unordered_map<uint32_t, CWnd*> byId;
    std::unordered_set<CWnd*> live;
    uint32_t nextId = 1;
    Keltra* owner = nullptr;
    void Reset() override;              // destroys every window of the run
    void BeforeErrorReport() override;  // closes them before the report shows
};
UiState& Ui(Keltra& k);

// Gives w its id and makes it findable; Forget undoes it (before delete).
void RegisterObject(Keltra& k, CWnd* w);
void ForgetObject(Keltra& k, CWnd* w);
// The live object a value names: an object address from a cell or an id
// from a number. Null when it names none.
CWnd* LiveObject(Keltra& k, uintptr_t value);
// The live object at exactly this address (a cell's contents), else null.
CWnd* LiveAddress(Keltra& k, const void* object);
// The id of an object for the event entries (0 for null or unknown ones).
uint32_t ObjectId(Keltra& k, CWnd* w);

// Window-list helpers (the interpreter's list of open windows and shown
// dialogs, newest first).
void ListAddHead(Keltra& k, CWnd* w);
void ListRemove(Keltra& k, CWnd* w);
