/*
 * Keeps the checker's dialog as constant data: the dialog entry points at the control list, and
 * the table returned by CheckerResources points at the dialog, which WinMain registers before it
 * opens dialog 113.
 */
#include "CheckerResources.h"

namespace {

// 9-point "ＭＳ ゴシック" (code page 932), Japanese character set.
constexpr char kFont[] =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N";
constexpr BYTE kJapaneseCharSet = 128;

// The save and copy buttons start disabled. Positions and sizes are in dialog units, which scale
// with the dialog's font.
const layer::DialogItemResource kItems[] = {
    {IDC_REPORT, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0,
     7, 5, 367, 198},
    {IDC_START, "BUTTON", "Start OS Check", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 209, 70, 13},
    {IDC_SAVE, "BUTTON", "Save Results to File", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 82,
     209, 123, 13},
    {IDC_COPY, "BUTTON", "Copy Results to Clipboard", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON,
     0, 210, 209, 150, 13},
    {IDC_SUPPORT, "BUTTON", "Reports and Inquiries", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 165, 230, 97,
     14},
    {IDOK, "BUTTON", "Finish", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 301, 229, 58, 14},
};

const layer::DialogResource kDialogs[] = {
    {IDD_CHECKER, "ZORV Operating System Check Tool",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 0, 381, 254, kFont, 9,
     FALSE, kJapaneseCharSet, kItems},
};

const layer::ResourceTable kTable = {{}, {}, {}, {}, kDialogs};

}  // namespace

// The table has static storage, so the address WinMain registers stays valid for the whole run.
const layer::ResourceTable& CheckerResources() {
  return kTable;
}
