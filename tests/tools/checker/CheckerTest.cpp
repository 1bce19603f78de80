// The environment checker's dialog on the headless host: a check, the report
// in the edit box, the log file, the clipboard, the ends of the dialog.
#include <d3d9.h>
#include <layer/d3d9_control.h>
#include <layer/dxdiag_control.h>
#include <layer/headless.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "Checker.h"
#include "CheckerResources.h"
#include "ScratchFolder.h"
#include "ToolTexts.h"

#include <string>
#include <thread>
#include <vector>

namespace {

// The program's texts in code page 932, written out here from what the user sees.
const std::string kCaption =
    "ZORV\x93\xAE\x8D\xEC\x8A\xC2\x8B\xAB\x83`\x83"
    "F\x83"
    "b\x83N\x83"
    "c\x81[\x83\x8B";
// The literals are split wherever a letter such as F, b or B follows a hex escape: an escape takes
// every hex digit after it, so joining the pieces would change the bytes or fail to compile.
const std::string kDone =
    "\x93\xAE\x8D\xEC\x8A\xC2\x8B\xAB\x83`\x83"
    "F\x83"
    "b\x83N\x82\xAA\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
const std::string kFinishing = "\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7";
const std::string kSaved =
    "\x93\xAE\x8D\xEC\x8A\xC2\x8B\xAB\x83`\x83"
    "F\x83"
    "b\x83N\x8C\x8B\x89\xCA\x82\xF0\n"
    "..\\harvo\\ZORV\x83t\x83H\x83\x8B\x83_"
    "\x82\xCC\x92\x86\x82\xC9\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n"
    "\x83t\x83@\x83"
    "C\x83\x8B \x96\xBC\x82\xCD\x81"
    "A"
    "ZORV_EnvCheck.log"
    "\x82\xC5\x82\xB7\x81"
    "B\n";
const std::string kClipboardBusy =
    "\x83N\x83\x8A\x83"
    "b\x83v\x83{\x81[\x83h\x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
const std::string kErrorCaption = "\x83G\x83\x89\x81[";

// Most tests open the dialog without a modal loop and send it commands directly. The host records
// the message boxes, so a test reads them afterwards by their order.
class CheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    // The dialog template must be registered before Open, as the dialog is created from it by its
    // number.
    layer::RegisterResources(nullptr, &CheckerResources());
    CheckerReport.clear();
  }
  void TearDown() override {
    // A test that never called Open leaves a null handle, for which IsWindow is false. The dialog
    // goes before the resources it was made from.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    layer::RegisterResources(nullptr, nullptr);
    layer::headless::Reset();
  }
  void Open() {
    dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_CHECKER), nullptr, CheckerDlgProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  // SendMessageA returns once the dialog procedure has handled the command, so after
  // Press(IDC_START) the whole check has run and its results can be read at once.
  void Press(int id) { SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  std::string EditText() const {
    // One character more than the text, for the terminating null that GetDlgItemTextA writes.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(GetDlgItem(dialog_, IDC_REPORT))) + 1, '\0');
    GetDlgItemTextA(dialog_, IDC_REPORT, text.data(), static_cast<int>(text.size()));
    // Going through c_str() drops that null again; left in the string, it would make every
    // comparison with a plain text fail.
    return text.c_str();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : layer::headless::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  ScratchFolder folder_;
  HWND dialog_ = nullptr;
};

std::string YesNo(DWORD value, DWORD flag) {
  return (value & flag) ? "Yes" : "No";
}

TEST_F(CheckerTest, ACheckFillsTheBoxWithTheSectionsInOrderAndEnablesSaveAndCopy) {
  Open();
  // Saving and copying are off until a check has run.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_SAVE)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_COPY)));
  EXPECT_EQ(EditText(), "");
  Press(IDC_START);
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(layer::headless::MessageBoxes()[0].text, kDone);
  EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, kCaption);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDC_SAVE)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDC_COPY)));
  const std::string report = EditText();
  // The box shows the shared report unchanged, so the searches below hold for both.
  EXPECT_EQ(report, CheckerReport);
  std::vector<size_t> at;
  for (const char* part : {"System Information\r\n", "Display Devices 0\r\n", "Sound Devices 0\r\n",
                           "============================= D3DDEVTYPE_HAL ============================\r\n",
                           "-------------------\r\nDisplayResolutions\r\n-------------------\r\n"}) {
    // Each part's first place is kept in the order expected here, so a sorted list means that the
    // sections follow one another in that order. The assertion also guards the later uses of
    // at[3], the HAL block, and at[4], the display modes.
    at.push_back(report.find(part));
    ASSERT_NE(at.back(), std::string::npos) << part;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // The software device has only the hardware type: one block.
  EXPECT_EQ(report.find("=============================", at[3] + 1), std::string::npos);
  // The block names the device's real caps.
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  // The expected values come from the same device the checker asked, so the test does not depend
  // on what the software device can do.
  D3DCAPS9 caps{};
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  D3DADAPTER_IDENTIFIER9 id{};
  direct3d->GetAdapterIdentifier(0, 0, &id);
  direct3d->Release();
  // Compared as one piece from the heading on, so that nothing may stand between the heading, the
  // ordinal, the single Caps1 line and the Caps2 heading.
  const std::string head =
      "============================= D3DDEVTYPE_HAL ============================\r\n"
      "AdapterOrdinal: 0\r\n----------------------- Caps1:\r\nD3DCAPS_READ_SCANLINE: " +
      YesNo(caps.Caps, 0x00020000) + "\r\n\r\n----------------------- Caps2:\r\n";
  EXPECT_EQ(report.substr(at[3], head.size()), head);
  // This constant is 0 in Direct3D 9, so testing a caps value for its bits cannot give Yes on any
  // device.
  EXPECT_NE(report.find("D3DPRESENT_INTERVAL_DEFAULT: No\r\n"), std::string::npos);
  EXPECT_NE(report.find("D3DDEVCAPS_HWTRANSFORMANDLIGHT: " + YesNo(caps.DevCaps, 0x00010000) + "\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("D3DTEXOPCAPS_MODULATE: " + YesNo(caps.TextureOpCaps, 0x8) + "\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("MaxTextureWidth: " + std::to_string(caps.MaxTextureWidth) + "\r\n"),
            std::string::npos);
  // The heading's spelling belongs to the report and has to match letter for letter.
  EXPECT_NE(report.find("\r\n----------------------- StreatchRectFilterCaps\r\nD3DPTFILTERCAPS_MINFPOINT: "),
            std::string::npos);
  // One line for each mode under the adapter's own description: here 800 by 600 at 60 Hz in a
  // 16-bit format. It is looked for only after the display modes heading.
  const std::string mode =
      std::string("Adapter00(") + id.Description + "):\t(800:600(60), D3DFMT_R5G6B5)\r\n";
  EXPECT_NE(report.find(mode, at[4]), std::string::npos);
}

// Without a working diagnostic provider the check ends at once with its box
// and an empty report; without a Direct3D device the capability blocks still
// come (the Direct3D object exists) but the display modes do not.
TEST_F(CheckerTest, AFailedCheckShowsWhatItReachedAndStillCompletes) {
  Open();
  // Set for this one check and lifted right after it, so that the second half of the test has a
  // working provider again.
  layer::dxdiagcontrol::FailCreate(REGDB_E_CLASSNOTREG);
  Press(IDC_START);
  layer::dxdiagcontrol::Clear();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{tool_texts::kProviderInitFailed, kDone}));
  EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, kErrorCaption);
  EXPECT_EQ(EditText(), "");
  // A check that failed still counts as completed, so even an empty report can be saved.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDC_SAVE)));

  // Empties the list of boxes, so that the indices below count from the second check; the dialog
  // stays open.
  layer::headless::Reset();
  layer::d3d9control::FailCreateDevice(0, 1000);
  Press(IDC_START);
  layer::d3d9control::Clear();
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 2u);  // the framework's box, then the completion
  EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, "Zorv EnvsChecker");
  EXPECT_EQ(layer::headless::MessageBoxes()[1].text, kDone);
  const std::string report = EditText();
  EXPECT_NE(report.find("System Information\r\n"), std::string::npos);
  // The capability blocks need only the Direct3D object, the display modes need the device, so the
  // report stops between the two.
  EXPECT_NE(report.find("============================= D3DDEVTYPE_HAL ="), std::string::npos);
  EXPECT_EQ(report.find("DisplayResolutions"), std::string::npos);
}

TEST_F(CheckerTest, SavingWritesTheShownBytesAndCopyingPutsThemOnTheClipboard) {
  Open();
  Press(IDC_START);
  Press(IDC_SAVE);
  Press(IDC_COPY);
  const std::string shown = EditText();
  // The file and the clipboard are both held against the box, not against each other, so either
  // one going wrong shows by itself.
  EXPECT_EQ(folder_.Read("ZORV_EnvCheck.log"), shown);
  EXPECT_EQ(layer::headless::ClipboardText(), shown);
  std::vector<std::string> boxes = BoxTexts();
  // One box for each press: the check's completion, the save, the copy.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1], kSaved);
  // Found at 0 means that the text begins with these bytes; the rest is tested only for the hint
  // about the paste key.
  EXPECT_EQ(boxes[2].find("\x8A"
                          "e\x8E\xED\x95\xF1\x8D\x90"),
            0u);
  EXPECT_NE(boxes[2].find("\n\"\x93\\\x82\xE8\x95t\x82\xAF\"(Ctrl\x81{V)"), std::string::npos);
  // Unlike the text after a save, this one does not end with a line break.
  EXPECT_NE(boxes[2].back(), '\n');
}

TEST_F(CheckerTest, ACheckDeletesAnOldLogAndAReportHoldsOnlyTheLastCheck) {
  // An earlier log is put there first; it must be gone after the check alone, before anything is
  // saved.
  folder_.Write("ZORV_EnvCheck.log", "old");
  Open();
  Press(IDC_START);
  EXPECT_FALSE(folder_.Exists("ZORV_EnvCheck.log"));
  Press(IDC_START);
  const std::string report = EditText();
  // The first and the last place of the heading are the same only when the second check replaced
  // the first one's text instead of adding to it.
  EXPECT_EQ(report.find("System Information"), report.rfind("System Information"));
}

TEST_F(CheckerTest, ABusyClipboardIsSaidAndCopiesNothing) {
  Open();
  Press(IDC_START);
  // A known text, so that a copy that emptied or replaced the clipboard would be noticed.
  layer::headless::SetClipboardText("before");
  // Opened by another thread, because the clipboard must be held by someone other than the
  // dialog's thread for the copy to be refused.
  std::thread holder([] { OpenClipboard(nullptr); });
  holder.join();  // the clipboard stays open by a thread that is gone
  Press(IDC_COPY);
  EXPECT_EQ(layer::headless::ClipboardText(), "before");
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 2u);
  EXPECT_EQ(layer::headless::MessageBoxes()[1].text, kClipboardBusy);
  EXPECT_EQ(layer::headless::MessageBoxes()[1].caption, kErrorCaption);
}

TEST_F(CheckerTest, FinishAndTheCloseBoxSayGoodbyeButEscapeEndsSilently) {
  struct Case {
    BYTE key;  // 0: the close box
    INT_PTR result;
    bool goodbye;
  };
  // Return ends with IDOK and the goodbye box, Escape with IDCANCEL and no box, the close box with
  // 0 and the goodbye box.
  const Case cases[] = {{VK_RETURN, IDOK, true}, {VK_ESCAPE, IDCANCEL, false}, {0, 0, true}};
  for (const Case& c : cases) {
    layer::headless::Reset();
    bool acted = false;
    // DialogBoxParamA returns only when the dialog has ended, so the input has to come from this
    // hook, which the host calls while the dialog waits.
    layer::headless::SetWaitHook([&] {
      // One input for each dialog; later calls report that there is nothing more to do.
      if (acted) return false;
      acted = true;
      // The test gets no handle from a modal call, so it takes the active window for the dialog.
      HWND dialog = GetActiveWindow();
      if (c.key == 0) {
        layer::headless::PressCloseButton(dialog);
      } else {
        layer::headless::Key(dialog, c.key, true);
        layer::headless::Key(dialog, c.key, false);
      }
      return true;
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CHECKER), nullptr, CheckerDlgProc, 0), c.result);
    EXPECT_EQ(BoxTexts(), c.goodbye ? std::vector<std::string>{kFinishing} : std::vector<std::string>{});
  }
}

}  // namespace
