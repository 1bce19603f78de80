// The environment checker: dialog 113 runs a check, shows the report, saves
// it to "ZORV_EnvCheck.log", copies it and opens the support page.
#pragma once

#include <win32.h>

#include <string>

// The report of the last check: code page 932, CR LF line ends.
extern std::string CheckerReport;
// The program's instance handle, for the probe window.
extern HINSTANCE CheckerInstance;

INT_PTR CALLBACK CheckerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Collects the system sections, the capability blocks and the display modes.
bool RunEnvCheck();
// The support page: key "SupportPage" of section "Checker" in
// "./userdata/gameoption.ini", with the service's page as the default.
std::string SupportPageAddress();
