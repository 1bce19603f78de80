// User component: dialogs from the program's templates (layer/resources.h),
// the dialog manager's keyboard navigation and the standard controls
// "BUTTON", "EDIT", "STATIC" and "COMBOBOX".
//
// What the layer does differently from Windows:
// - Dialog base units come from the template font's point size at 96 dots per
//   inch: the height is the font's pixel height, the width half of it (the
//   half-width cell of a Japanese face).
// - Navigation knows Tab and Shift+Tab over the WS_TABSTOP controls in
//   template order, Enter (the focused push button, else the default button,
//   else IDOK) and Escape (IDCANCEL); arrow keys do not move between controls.
// - The controls paint themselves in a plain style of the layer's own with
//   the dialog's font; windows have no non-client area, so the edit
//   control's scroll bar (WS_VSCROLL) and border (WS_BORDER) lie inside its
//   client area.
// - The edit control shows text and its selection (while it has the focus),
//   selects by dragging, scrolls and copies; it takes no typed text.
// - Only the drop-down list kind of combo box exists (CBS_DROPDOWNLIST): a
//   click opens its list below it, and while it is open the combo box takes
//   every mouse click; one on a row chooses it, one elsewhere closes the list.
#pragma once

#include "types.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles and the extra values of a dialog window.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_STATICEDGE 0x00020000L
#define DLGWINDOWEXTRA 48
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

// Dialog manager messages and WM_GETDLGCODE answers.
#define WM_GETTEXTLENGTH 0x000E
#define WM_GETDLGCODE 0x0087
#define WM_COPY 0x0301
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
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

// Buttons.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_TYPEMASK 0x0000000FL
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0

// Static controls.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_NOPREFIX 0x00000080L  // '&' shows as itself, marking no access key

// Edit controls. The limit (EM_SETLIMITTEXT) bounds typing only; WM_SETTEXT
// takes text of any length.
#define ES_LEFT 0x0000L
#define ES_MULTILINE 0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_GETLINECOUNT 0x00BA
#define EM_SETLIMITTEXT 0x00C5
#define EM_LIMITTEXT EM_SETLIMITTEXT
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_GETLIMITTEXT 0x00D5

// Scroll requests (WM_VSCROLL, EM_SCROLL).
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_TOP 6
#define SB_BOTTOM 7

// Combo boxes.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT 0x0100L
#define CBS_DISABLENOSCROLL 0x0800L
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CBN_SELCHANGE 1
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

#define ERROR_CONTROL_ID_NOT_FOUND 1421L

// Dialogs. The template is the program's dialog resource of that number
// (layer/resources.h); a missing one fails with ERROR_RESOURCE_NAME_NOT_FOUND
// (-1 from DialogBoxParamA, null from CreateDialogParamA).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units of a dialog to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// The next (or, with previous, the earlier) enabled, visible WS_TABSTOP
// control after the given one, wrapping around.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Window text and enabling.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLengthA(HWND window);
// Sends WM_ENABLE when the state changes; answers whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
