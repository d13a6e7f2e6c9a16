// CKeltraDlg: the object behind every DIALOG value. Defined by the create
// statement, filled with control items, then shown modeless or run modal
// from its in-memory template; its messages go to the handler subroutine.
#pragma once
#include "ui/wnd.h"
#include "dialogs/dlg_templ.h"
#include <vector>

class CKeltraDlg : public CWnd {
public:
    explicit CKeltraDlg(HWND parent);
    ~CKeltraDlg() override;
    bool IsDialog() const override { return true; }

    CDlgTempl* m_pTemplate;
    int m_cxChar = 0;               // measuring font: average width + 1
    int m_cyChar = 0;               // and height
    std::vector<CWnd*> m_controls;  // control objects of the items, attached at initialisation
    std::vector<int> m_controlIds;  // their identifiers (with the 2024 offset)
    int m_bModeless = 0;
    HWND m_pParentWnd;

    // Pixels to dialog units with the measured cell.
    short UnitsX(int x) const;
    short UnitsY(int y) const;
    short UnitsW(int x, int w) const;
    short UnitsH(int y, int h) const;

    // Shows the dialog modeless; false when it could not be made.
    bool ShowModeless();
    // Runs it modal; the dialog's result, or -1 when it could not be made.
    INT_PTR RunModal();
    // Ends a modeless dialog: its window goes, the template is released.
    void CloseModeless();

    static INT_PTR CALLBACK DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

private:
    WNDPROC m_systemProc = nullptr;
    void OnInitDialog(HWND h);
    void OnCommand(WPARAM wp);
};

// Adds a control item (a class kind of the control descriptions) to a
// dialog's template: rectangle in pixels, identifier already offset by
// 2024. False with the interpreter's error code set (68: the identifier is
// taken). The control object, when the kind has one, is made by the
// control layer's factory (SetDialogControlFactory).
bool AddDialogItem(Keltra& k, CKeltraDlg* dlg, int kind, const char* caption, uint32_t style,
                   int x, int y, int width, int height, int id);
// The control layer's maker of coloured control objects for dialog items:
// returns a new object for the kind, with the given identifier, or null.
typedef CWnd* (*DialogControlFactory)(int kind, int id);
void SetDialogControlFactory(DialogControlFactory f);
