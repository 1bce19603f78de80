/*
 * Edits three display settings, held as text in an ini file, through one modal dialog.
 * OptionWinMain lets one instance run, checks the system, loads the file into OptionValues and
 * opens the dialog. The check also fills the resolution and refresh maps, whose keys double as
 * list positions, so it has to come before the dialog. Controls change OptionValues alone; the Set
 * button writes that map back to the file.
 */
#include "OptionTool.h"

#include "CProbeApp.h"
#include "CSysInfoCollector.h"
#include "OptionResources.h"
#include "OptionTexts.h"
#include "ToolTexts.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// Must stay in the order of the kKey constants: loading and saving use one index for both this
// table and OptionValues.
const OptionKey kOptionKeys[3] = {{"Windowed", 1}, {"ShowSysCursor", 2}, {"FullScreenReso_W", 3}};
const char kDefaultOptionText[] =
    "[GameProperty]\r\nWindowed=1\r\nFullScreenReso_W=0\r\nShowSysCursor=0\r\n\r\n";

std::map<int, std::string> OptionValues = {{0, std::string()}, {1, std::string()}, {2, std::string()}};
// Keys run 0, 1, 2 without gaps, and ResolutionSizes uses the same key for the same entry.
std::map<int, std::string> ResolutionTexts;
std::map<int, std::pair<UINT, UINT>> ResolutionSizes;
std::map<int, std::string> RefreshTexts;
std::map<int, UINT> RefreshRates;
HINSTANCE OptionInstance = nullptr;

// The options tool keeps no report.
size_t AppendReport(const char*) {
  return 0;
}

namespace {

constexpr char kSettingsFolder[] = "./userdata";
constexpr char kSettingsFile[] = "./userdata/gameoption.ini";
constexpr char kSection[] = "GameProperty";
constexpr char kNotDetected[] = "NOT_DETECTED";
constexpr char kMutexName[] = "_0zorv_option_tool___";

// With no owner window given, MB_TASKMODAL is what blocks the thread's other top-level windows,
// such as the dialog, while the box is up.
int Tell(const char* text, UINT type = MB_OK) {
  return MessageBoxA(nullptr, text, option_texts::kCaption, type | MB_TASKMODAL);
}

// A prefix test, not equality: an entry "abc" counts as a match for "ab", and an empty text
// matches the first entry.
bool AnyBeginsWith(const std::map<int, std::string>& texts, const std::string& text) {
  for (const auto& [index, entry] : texts) {
    if (entry.rfind(text, 0) == 0) return true;
  }
  return false;
}

// Accepts 16-bit R5G6B5 modes at 60 Hz or more in three sizes: 1024x768 at 75 Hz passes, 1280x720
// fails at every rate.
bool Listed(const D3DDISPLAYMODE& mode) {
  bool size = (mode.Width == 800 && mode.Height == 600) || (mode.Width == 1024 && mode.Height == 768) ||
              (mode.Width == 1280 && mode.Height == 1024);
  return mode.Format == D3DFMT_R5G6B5 && mode.RefreshRate >= 60 && size;
}

// Size and rate are recorded separately: 800x600 at 60 and then at 75 Hz gives one resolution and
// two rates.
void AddMode(const D3DDISPLAYMODE& mode) {
  char text[64];
  std::snprintf(text, sizeof text, option_texts::kResolutionFormat, static_cast<int>(mode.Width),
                static_cast<int>(mode.Height));
  if (!AnyBeginsWith(ResolutionTexts, text)) {
    // Taken before the insertion, so the first entry gets 0 and keys stay consecutive.
    int index = static_cast<int>(ResolutionTexts.size());
    ResolutionTexts[index] = text;
    ResolutionSizes[index] = {mode.Width, mode.Height};
  }
  std::snprintf(text, sizeof text, option_texts::kRefreshFormat, static_cast<int>(mode.RefreshRate));
  if (!AnyBeginsWith(RefreshTexts, text)) {
    int index = static_cast<int>(RefreshTexts.size());
    RefreshTexts[index] = text;
    RefreshRates[index] = mode.RefreshRate;
  }
}

void EnableLists(HWND dialog, BOOL enable) {
  EnableWindow(GetDlgItem(dialog, IDC_RESOLUTION), enable);
  EnableWindow(GetDlgItem(dialog, IDC_REFRESH), enable);
}

void FillList(HWND dialog, int id, const std::map<int, std::string>& texts) {
  SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const auto& [index, text] : texts) {
    // CB_INSERTSTRING keeps the given position even in a CBS_SORT list; CB_ADDSTRING would sort
    // and break the match between position and map key.
    SendDlgItemMessageA(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text.c_str()));
    // The item data points into the map's own string, so the entry must outlive the list.
    SendDlgItemMessageA(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// Width 0 selects the first entry. With widths 800 and 1024 at keys 0 and 1, a stored 1024 selects
// position 1. A width not in the map selects nothing.
void SelectResolution(HWND dialog) {
  int width = OptionNumber(kKeyFullScreenResoW);
  for (const auto& [index, size] : ResolutionSizes) {
    if (width == 0 || static_cast<UINT>(width) == size.first) {
      SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_SETCURSEL, static_cast<WPARAM>(width == 0 ? 0 : index),
                          0);
      return;
    }
  }
}

void SetMode(HWND dialog, bool windowed) {
  CheckDlgButton(dialog, IDC_FULLSCREEN, windowed ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, IDC_WINDOWED, windowed ? BST_CHECKED : BST_UNCHECKED);
  OptionValues[kKeyWindowed] = windowed ? "1" : "0";
  EnableLists(dialog, windowed ? FALSE : TRUE);
}

// With no selection the index is CB_ERR (-1), which is no key, so the stored value stays. The
// width alone is saved; it identifies the size because the three accepted widths differ.
void ResolutionChosen(HWND dialog) {
  int index = static_cast<int>(SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_GETCURSEL, 0, 0));
  auto size = ResolutionSizes.find(index);
  if (ResolutionTexts.count(index) == 0 || size == ResolutionSizes.end()) return;
  OptionValues[kKeyFullScreenResoW] = std::to_string(size->second.first);
}

void Save(HWND dialog) {
  // A write that failed is said, not reported as written.
  Tell(SaveOptionSettings() ? option_texts::kWritten : option_texts::kNotWritten);
  EndDialog(dialog, IDC_SET);
}

INT_PTR Command(HWND dialog, WORD id, WORD code) {
  switch (id) {
    case IDC_FULLSCREEN:
    case IDC_WINDOWED:
      if (code == BN_CLICKED) SetMode(dialog, id == IDC_WINDOWED);
      return FALSE;
    case IDC_RESOLUTION:
      if (code == CBN_SELCHANGE) ResolutionChosen(dialog);
      return FALSE;
    case IDC_SYSCURSOR:
      if (code == BN_CLICKED)
        OptionValues[kKeyShowSysCursor] = IsDlgButtonChecked(dialog, IDC_SYSCURSOR) ? "1" : "0";
      return FALSE;
    case IDC_DEFAULTS:
      if (Tell(option_texts::kAskDefaults, MB_YESNO | MB_ICONQUESTION) == IDYES) SetDefault(dialog);
      return TRUE;
    case IDC_SET:
      Save(dialog);
      return TRUE;
    case IDC_CANCEL:
      EndDialog(dialog, IDC_CANCEL);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

// The [] operator adds an empty text for an unknown index, which then reads as 0.
int OptionNumber(int index) {
  return std::atoi(OptionValues[index].c_str());
}

// Uses the first adapter only. Start-up may call this twice; AddMode skips texts already present,
// so the lists do not double.
void BuildResolutionList(const D3DAppSettings* settings, D3DAppEnumeration* enumeration) {
  if (settings == nullptr || enumeration == nullptr) return;
  enumeration->Enumerate();
  if (enumeration->AdapterInfoList.empty()) return;
  for (const D3DDISPLAYMODE& mode : enumeration->AdapterInfoList.front().DisplayModes) {
    if (mode.Width != 0 && mode.Height != 0 && Listed(mode)) AddMode(mode);
  }
}

// Needs OptionInstance set beforehand. The collector serves as a pass or fail test and is released
// before the hidden probe window is created to enumerate modes.
bool CheckDirectXPresence() {
  auto collector = std::make_unique<CSysInfoCollector>();
  if (FAILED(collector->Init(true))) {
    MessageBoxA(nullptr, tool_texts::kProviderInitFailed, tool_texts::kErrorCaption, MB_TASKMODAL);
    return false;
  }
  if (FAILED(collector->WriteReport())) {
    MessageBoxA(nullptr, tool_texts::kProviderQueryFailed, tool_texts::kErrorCaption, MB_TASKMODAL);
    return false;
  }
  collector.reset();
  auto probe = std::make_unique<CProbeApp>(OptionDeviceTest);
  if (FAILED(probe->Create(OptionInstance))) return false;
  ShowWindow(probe->m_hWnd, SW_HIDE);
  BuildResolutionList(&probe->m_d3dSettings, &probe->m_d3dEnumeration);
  // The 3D objects go before the window they were created for.
  probe->Cleanup3DEnvironment();
  DestroyWindow(probe->m_hWnd);
  return true;
}

// CREATE_NEW fails if the file exists, so existing settings are not overwritten. The folder call's
// result is ignored because an existing folder is fine, and a missing one makes CreateFileA fail.
bool CreateOptionFile() {
  CreateDirectoryExA("./", kSettingsFolder, nullptr);
  HANDLE file = CreateFileA(kSettingsFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, kDefaultOptionText, sizeof kDefaultOptionText - 1, &written, nullptr);
  CloseHandle(file);
  return true;
}

bool LoadOptionSettings() {
  for (int index = 0; index < 3; ++index) {
    char value[260];
    DWORD length = GetPrivateProfileStringA(kSection, kOptionKeys[index].name, kNotDetected, value,
                                            sizeof value, kSettingsFile);
    // A missing file or key yields the default text. A length of 259, the buffer size less one,
    // means the value may have been cut. Keys loaded before the failure stay in OptionValues.
    if (length == 259 || std::string(value).rfind(kNotDetected, 0) == 0) return false;
    OptionValues[index] = value;
  }
  return true;
}

// Goes on after a failed key so the others still get written; one failure makes the result false.
bool SaveOptionSettings() {
  bool all = true;
  for (int index = 0; index < 3; ++index) {
    if (!WritePrivateProfileStringA(kSection, kOptionKeys[index].name, OptionValues[index].c_str(),
                                    kSettingsFile))
      all = false;
  }
  return all;
}

void SetOptionSettings(HWND dialog) {
  bool windowed = OptionNumber(kKeyWindowed) != 0;
  CheckDlgButton(dialog, IDC_WINDOWED, windowed ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_FULLSCREEN, windowed ? BST_UNCHECKED : BST_CHECKED);
  // Filling resets the list and its selection, so the selection has to follow.
  FillList(dialog, IDC_RESOLUTION, ResolutionTexts);
  SelectResolution(dialog);
  FillList(dialog, IDC_REFRESH, RefreshTexts);
  CheckDlgButton(dialog, IDC_SYSCURSOR, OptionNumber(kKeyShowSysCursor) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Changes the controls and OptionValues; the file keeps its old values until Set is pressed.
// CB_SETCURSEL sends no CBN_SELCHANGE, hence the width is set directly.
void SetDefault(HWND dialog) {
  OptionValues[kKeyWindowed] = "1";
  OptionValues[kKeyFullScreenResoW] = "0";
  OptionValues[kKeyShowSysCursor] = "0";
  CheckDlgButton(dialog, IDC_FULLSCREEN, BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_WINDOWED, BST_CHECKED);
  SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(dialog, IDC_REFRESH, CB_SETCURSEL, 0, 0);
  EnableLists(dialog, FALSE);
  CheckDlgButton(dialog, IDC_SYSCURSOR, BST_UNCHECKED);
}

INT_PTR CALLBACK OptionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetOptionSettings(dialog);
      // Controls are created enabled, so only windowed mode needs a call here.
      if (OptionNumber(kKeyWindowed) == 1) EnableLists(dialog, FALSE);
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_COMMAND:
      return Command(dialog, LOWORD(wParam), HIWORD(wParam));
  }
  return FALSE;
}

int OptionWinMain(HINSTANCE instance) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kMutexName);
  // Must directly follow CreateMutexA, before another call can change the last error. The handle
  // is valid even when the name already existed, so it is closed on this path too.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    Tell(option_texts::kAlreadyRunning);
    CloseHandle(mutex);
    return 0;
  }
  OptionInstance = instance;
  // The dialog template comes from this table, so it is registered before DialogBoxParamA.
  layer::RegisterResources(instance, &OptionResources());
  // On a first run the load fails for want of a file, a default one is created and both steps run
  // again. If the file exists but lacks a key, creation fails and the program ends with a message.
  if (!(CheckDirectXPresence() && LoadOptionSettings())) {
    if (!CreateOptionFile()) {
      Tell(option_texts::kCannotCreate);
      CloseHandle(mutex);
      return 0;
    }
    if (!(CheckDirectXPresence() && LoadOptionSettings())) {
      Tell(option_texts::kCannotRead);
      CloseHandle(mutex);
      return 0;
    }
  }
  // Returns once EndDialog is called; the mutex stays open until then to keep a second instance
  // out.
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OPTION), nullptr, OptionDlgProc, 0);
  CloseHandle(mutex);
  return 0;
}
