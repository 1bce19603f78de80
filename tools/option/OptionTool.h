// The options tool: a single-instance dialog that edits the client's display
// settings in "./userdata/gameoption.ini", section "GameProperty", through
// the profile functions only.
#pragma once

#include <d3dapp.h>

#include <map>
#include <string>
#include <utility>

struct OptionKey {
  char name[260];
  int id;
};

// The three keys the tool owns; the position is the key index.
extern const OptionKey kOptionKeys[3];
enum : int { kKeyWindowed = 0, kKeyShowSysCursor = 1, kKeyFullScreenResoW = 2 };
// The text a new settings file gets (67 bytes, no terminator written).
extern const char kDefaultOptionText[];

extern std::map<int, std::string> OptionValues;
extern std::map<int, std::string> ResolutionTexts;
extern std::map<int, std::pair<UINT, UINT>> ResolutionSizes;
extern std::map<int, std::string> RefreshTexts;
extern std::map<int, UINT> RefreshRates;
extern HINSTANCE OptionInstance;

// The program's start-up and dialog; 0 always.
int OptionWinMain(HINSTANCE instance);
bool CheckDirectXPresence();
void BuildResolutionList(const D3DAppSettings* settings, D3DAppEnumeration* enumeration);
bool CreateOptionFile();
bool LoadOptionSettings();
bool SaveOptionSettings();
void SetOptionSettings(HWND dialog);
void SetDefault(HWND dialog);
INT_PTR CALLBACK OptionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A value as a decimal number: leading blanks, a sign, digits; 0 without digits.
int OptionNumber(int index);
