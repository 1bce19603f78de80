/*
 * Describes the options dialog as constant tables: the control list feeds the dialog entry, which
 * feeds the resource table that OptionResources hands out for registration.
 */
#include "OptionResources.h"

#include "OptionTexts.h"

namespace {

// The Windows Shift-JIS character set, which the dialog's font is requested with.
constexpr BYTE kJapaneseCharSet = 128;
constexpr DWORD kChild = WS_VISIBLE | WS_CHILD;

// Array order is tab order. WS_GROUP on the first radio button opens a group that runs to the next
// WS_GROUP, at the resolution list, so the two modes exclude each other. The refresh label and
// list use WS_CHILD without WS_VISIBLE and so start hidden.
const layer::DialogItemResource kItems[] = {
    {-1, "BUTTON", "Screen mode", kChild | BS_GROUPBOX, 0, 7, 4, 210, 34},
    {IDC_FULLSCREEN, "BUTTON", "Full screen", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 18, 18,
     80, 12},
    {IDC_WINDOWED, "BUTTON", "Windowed", kChild | BS_AUTORADIOBUTTON, 0, 110, 18, 80, 12},
    {-1, "BUTTON", "", kChild | BS_GROUPBOX, 0, 7, 40, 210, 40},
    {-1, "STATIC", "Resolution", kChild | SS_LEFT, 0, 18, 54, 60, 10},
    {IDC_RESOLUTION, "COMBOBOX", "",
     kChild | CBS_DROPDOWNLIST | CBS_SORT | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 0, 90,
     52, 110, 80},
    {-1, "STATIC", "Refresh rate", WS_CHILD | SS_LEFT, 0, 18, 66, 60, 10},
    {IDC_REFRESH, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 0, 90, 64, 110, 80},
    {-1, "BUTTON", "", kChild | BS_GROUPBOX, 0, 7, 82, 210, 28},
    {IDC_SYSCURSOR, "BUTTON", "Display system cursor", kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0,
     18, 94, 150, 12},
    {IDC_DEFAULTS, "BUTTON", "Default Settings (&D)", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 7,
     132, 80, 16},
    {IDC_SET, "BUTTON", "Set (&S)", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 105, 132, 52, 16},
    {IDC_CANCEL, "BUTTON", "Cancel (&C)", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 165, 132, 52, 16},
};

const layer::DialogResource kDialogs[] = {
    {IDD_OPTION, option_texts::kDialogTitle,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
     WS_EX_APPWINDOW | WS_EX_STATICEDGE, 224, 156, option_texts::kFont, 12, TRUE, kJapaneseCharSet, kItems},
};

// The position counts: the four leading tables are empty and the dialogs come fifth.
const layer::ResourceTable kTable = {{}, {}, {}, {}, kDialogs};

}  // namespace

// Refers to static data, so the reference stays valid until the program ends.
const layer::ResourceTable& OptionResources() {
  return kTable;
}
