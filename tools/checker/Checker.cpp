/*
 * Runs the environment check behind a dialog and lets the user view, save or copy the result.
 * CheckerDlgProc sends the start button to StartCheck, which empties the report, calls RunEnvCheck
 * and shows the text. The collector and the Direct3D probe run one after the other, and the report
 * grows in CheckerReport, which saving and copying then read.
 */
#include "Checker.h"

#include <shellapi.h>

#include "CProbeApp.h"
#include "CSysInfoCollector.h"
#include "CapsReport.h"
#include "CheckerResources.h"
#include "CheckerTexts.h"
#include "Report.h"
#include "ToolTexts.h"

#include <cstdio>
#include <cstring>
#include <memory>

std::string CheckerReport;
HINSTANCE CheckerInstance = nullptr;

// Returns the length of the whole report, not of the added text: 5 characters after 10 give 15.
// The text must not be null.
size_t AppendReport(const char* text) {
  CheckerReport += text;
  return CheckerReport.size();
}

namespace {

constexpr char kSupportPageDefault[] = "https://www.zorv.example/members/";

void Tell(const char* text, const char* caption = checker_texts::kCaption) {
  MessageBoxA(nullptr, text, caption, MB_TASKMODAL);
}

void SaveReport() {
  DeleteFileA(checker_texts::kLogFile);
  // Binary mode keeps the report's CR LF pairs; text mode would write CR CR LF.
  FILE* file = std::fopen(checker_texts::kLogFile, "wb+");
  if (file == nullptr) return;
  std::fwrite(CheckerReport.data(), 1, CheckerReport.size(), file);
  std::fclose(file);
  std::string message;
  for (const char* part : {checker_texts::kSaved1, checker_texts::kSaved2, checker_texts::kSaved3,
                           checker_texts::kLogFile, checker_texts::kSaved5})
    message.append(part);
  Tell(message.c_str());
}

void CopyReport() {
  if (!OpenClipboard(nullptr)) {
    Tell(checker_texts::kClipboardBusy, tool_texts::kErrorCaption);
    return;
  }
  // The clipboard requires movable memory, and CF_TEXT ends at a zero byte, hence the extra byte.
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, CheckerReport.size() + 1)) {
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memset(bytes, 0, CheckerReport.size() + 1);
    std::memcpy(bytes, CheckerReport.data(), CheckerReport.size());
    GlobalUnlock(block);
    EmptyClipboard();
    // On success the system owns the block, so it must not be freed here.
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
  Tell(checker_texts::kCopied);
}

void StartCheck(HWND dialog) {
  // Without this a second run would be added to the first.
  CheckerReport.clear();
  RunEnvCheck();
  SetDlgItemTextA(dialog, IDC_REPORT, CheckerReport.c_str());
  Tell(checker_texts::kCheckDone);
  EnableWindow(GetDlgItem(dialog, IDC_SAVE), TRUE);
  EnableWindow(GetDlgItem(dialog, IDC_COPY), TRUE);
}

void Finish(HWND dialog, INT_PTR result) {
  Tell(checker_texts::kFinishing);
  EndDialog(dialog, result);
}

}  // namespace

std::string SupportPageAddress() {
  char address[1024];
  // A missing key yields the default, and longer values are cut to 1023 characters. The ./ makes
  // the path relative to the current directory; a bare file name would be sought in the Windows
  // directory.
  GetPrivateProfileStringA("Checker", "SupportPage", kSupportPageDefault, address, sizeof address,
                           "./userdata/gameoption.ini");
  return address;
}

bool RunEnvCheck() {
  auto collector = std::make_unique<CSysInfoCollector>();
  DeleteFileA(checker_texts::kLogFile);
  if (FAILED(collector->Init(true))) {
    Tell(tool_texts::kProviderInitFailed, tool_texts::kErrorCaption);
    return false;
  }
  if (FAILED(collector->WriteReport())) {
    Tell(tool_texts::kProviderQueryFailed, tool_texts::kErrorCaption);
    return false;
  }
  // Releases the collector before the probe starts.
  collector.reset();
  auto probe = std::make_unique<CProbeApp>(CheckerDeviceTest);
  if (FAILED(probe->Create(CheckerInstance))) {
    // Create can fail after the Direct3D object exists, so the caps may still be readable;
    // WriteAllCaps copes with a null one.
    WriteAllCaps(*probe);
    return false;
  }
  WriteAllCaps(*probe);
  WriteDisplayResolutions(&probe->m_d3dSettings, &probe->m_d3dEnumeration);
  ShowWindow(probe->m_hWnd, SW_HIDE);
  // Device objects go before the window they were created for.
  probe->Cleanup3DEnvironment();
  DestroyWindow(probe->m_hWnd);
  return true;
}

INT_PTR CALLBACK CheckerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_CLOSE) {
    Finish(dialog, LOWORD(wParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      Finish(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      // Leaves without the closing message that IDOK shows.
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case IDC_START:
      StartCheck(dialog);
      return FALSE;
    case IDC_SAVE:
      SaveReport();
      return FALSE;
    case IDC_COPY:
      CopyReport();
      return FALSE;
    case IDC_SUPPORT:
      ShellExecuteA(dialog, "open", SupportPageAddress().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return FALSE;
  }
  return FALSE;
}
