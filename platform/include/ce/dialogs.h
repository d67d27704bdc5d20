// The dialog manager: dialogs made from templates in dialog units, their
// procedures, their controls by id, and keyboard navigation between them.
// The #defines are usable in resource scripts (windres defines RC_INVOKED);
// everything else is C and stays out of a script's way.
#pragma once

// Dialog styles (the template's style, beside the WS_ styles).
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Messages of dialogs.
#define WM_NEXTDLGCTL 0x0028
#define WM_GETDLGCODE 0x0087
#define WM_INITDIALOG 0x0110
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// The high word of DM_GETDEFID's answer when the dialog has a default button.
#define DC_HASDEFID 0x534B

// Answers of WM_GETDLGCODE: the keys a control keeps from the dialog
// manager, and what kind of control it is.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The class of dialogs whose template names none.
#define WC_DIALOG u"Dialog"

#ifndef RC_INVOKED

#include <ce/types.h>
#include <ce/user.h>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The binary records of a dialog template, WORD-packed as a resource holds
// them. Each record is followed by variable-length arrays (menu, class,
// title, font; class, title, creation data) that have no C form.
#pragma pack(push, 2)
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;  // the number of controls
    short x;    // dialog units, as all positions and sizes below
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;

typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATE;
#pragma pack(pop)

CE_BEGIN_DECLS

// Creating and ending dialogs. A template is a DLGTEMPLATE or a DLGTEMPLATEEX
// record (told apart by its signature word).
CE_API HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam);
CE_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam);
CE_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam);
CE_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam);
CE_API BOOL EndDialog(HWND dialog, INT_PTR result);
CE_API LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Controls by id.
CE_API HWND GetDlgItem(HWND dialog, int id);
CE_API int GetDlgCtrlID(HWND control);
CE_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
CE_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount);
CE_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
CE_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
CE_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
CE_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
CE_API UINT IsDlgButtonChecked(HWND dialog, int id);
CE_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// Navigation and dialog units.
CE_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
CE_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
CE_API BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
CE_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
CE_API LONG GetDialogBaseUnits(void);

CE_END_DECLS

#define CreateDialogW(instance, name, owner, proc) CreateDialogParamW(instance, name, owner, proc, 0)
#define CreateDialogIndirectW(instance, tmpl, owner, proc) CreateDialogIndirectParamW(instance, tmpl, owner, proc, 0)
#define DialogBoxW(instance, name, owner, proc) DialogBoxParamW(instance, name, owner, proc, 0)
#define DialogBoxIndirectW(instance, tmpl, owner, proc) DialogBoxIndirectParamW(instance, tmpl, owner, proc, 0)

#endif  // RC_INVOKED
