// The coloured control classes: every control a program makes is one of
// these objects. CColorControl gives a control its own text and
// background colours; the parent's window procedure hands the colour
// messages of its children to AnswerControlMessage, which asks the
// child's object (there is no message reflection in raw Win32).
//
// A control object is owned by its parent's control list and deleted with
// it. It is attached to its system window (CWnd::Attach) and subclasses
// it; when the system window goes (WM_NCDESTROY) the object detaches, so
// m_hWnd is null from then on and the object never touches a stale handle.
#pragma once
#include "ui/wnd.h"
#include <string>
#include <vector>

class CColorControl {
public:
    CColorControl();
    virtual ~CColorControl();
    void SetTextColor(COLORREF c) { m_crText = c; }
    virtual void SetBackColor(COLORREF c);
    // The answer to a WM_CTLCOLOR* message about this control (or one of
    // its own children): a brush, or null for the system's default.
    virtual HBRUSH OnCtlColor(HDC dc, UINT msg);

    HFONT m_font = nullptr;          // set by the font statements; deleted with the control
    COLORREF m_crText;
    COLORREF m_crBack;
    HBRUSH m_pBackBrush = nullptr;   // solid brush of m_crBack

protected:
    // Colours the context and gives the brush, making one when there is none.
    HBRUSH StandardAnswer(HDC dc);
    // Colours the context and gives the existing brush.
    HBRUSH BrushOnlyAnswer(HDC dc);
};

// A CWnd that is a coloured control: creation, subclassing, detaching.
class CControlWnd : public CWnd, public CColorControl {
public:
    ~CControlWnd() override;
    // Creates the system window as child id of parent and attaches it.
    bool Create(const char* cls, const char* caption, DWORD style, DWORD exStyle, const RECT& r,
                HWND parent, UINT id);
    // Attaches a dialog item's window that the system made.
    void SubclassDlgItem(HWND h) override;
    // Messages of the control's own window, before its class procedure.
    // Returns true with *result set when the message is answered.
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) { return false; }
    // Called once the system window exists and is attached.
    virtual void OnAttached() {}
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
};

class CColorButton : public CControlWnd {
public:
    CColorButton();
    void OnAttached() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void DrawItem(const DRAWITEMSTRUCT& d);
};

class CColorEdit : public CControlWnd {
public:
    CColorEdit();
};

class CColorListBox : public CControlWnd {
public:
    CColorListBox();
};

class CColorComboBox : public CControlWnd {
public:
    CColorComboBox();
};

class CColorScrollBar : public CControlWnd {
public:
    CColorScrollBar();
    HBRUSH OnCtlColor(HDC dc, UINT msg) override;
};

class CColorStatic : public CControlWnd {
public:
    CColorStatic();
    HBRUSH OnCtlColor(HDC dc, UINT msg) override { return BrushOnlyAnswer(dc); }
    void OnAttached() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

class CColorStatus : public CControlWnd {
public:
    CColorStatus();
    HBRUSH OnCtlColor(HDC dc, UINT msg) override { return BrushOnlyAnswer(dc); }
};

class CColorListView : public CControlWnd {
public:
    CColorListView();
    HBRUSH OnCtlColor(HDC dc, UINT msg) override { return BrushOnlyAnswer(dc); }
};

class CColorRichEdit : public CControlWnd {
public:
    CColorRichEdit();
    void OnAttached() override;     // hands the control its OLE callback
    void SetBackColor(COLORREF c) override;
    HBRUSH OnCtlColor(HDC, UINT) override { return nullptr; }
};

class CColorToolbar : public CControlWnd {
public:
    CColorToolbar();
    HBRUSH OnCtlColor(HDC, UINT) override { return nullptr; }
    // Replaces every button: one per identifier (program's numbers + 2024,
    // 0 a separator), images counted from 0; without ids n plain buttons.
    // False at the first button the toolbar refuses.
    bool SetButtons(const UINT* ids, int n);
    // Keeps the tooltip text of button id (the program's number).
    void SetTooltip(int id, const char* text);
    // The text for a tooltip request about the command id (id + 2024), or null.
    const char* TooltipFor(UINT commandId) const;

private:
    struct Tip { int id; std::string text; };
    std::vector<Tip> m_tips;
};

// The coloured control behind a child window, or null when it is none of ours.
CControlWnd* ControlObject(HWND child);

// Colour, owner-draw and tooltip messages a parent gets about its
// controls. True with *result set when answered.
bool AnswerControlMessage(HWND parent, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// Installs AnswerControlMessage into the program windows' procedure, and
// the keeper of the fonts the font statement gives controls.
void InstallControlMessages();

// Bitmap-text controls: the image a text names (a path when it holds ':',
// else a resource of the program by number or name), or null.
HBITMAP BitmapFromText(const char* text, bool alwaysFile);
