// The options tool on the headless host: start-up with and without a settings
// file, the dialog's controls, what a save writes, refusals and bad files.
#include <layer/d3d9_control.h>
#include <layer/dxdiag_control.h>
#include <layer/headless.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "OptionResources.h"
#include "OptionTool.h"
#include "ScratchFolder.h"
#include "ToolTexts.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Relative to the scratch folder, through which the tests read, write and replace the file.
const char kFile[] = "userdata/gameoption.ini";
const std::string kDefaultText =
    "[GameProperty]\r\nWindowed=1\r\nFullScreenReso_W=0\r\nShowSysCursor=0\r\n\r\n";
// The boxes, in code page 932.
const std::string kAlreadyRunning = "\x93\xF1\x8F\x64\x8B\x4E\x93\xAE\x82\xC5\x82\xB7\x81\x42";
const std::string kCannotCreate =
    "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x8D\xEC\x90\xAC\x82\xC5"
    "\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42";
const std::string kWritten =
    "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E"
    "\x82\xDD\x82\xDC\x82\xB5\x82\xBD\x81\x42";
const std::string kNotWritten =
    "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E"
    "\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42";
const std::string kCannotRead =
    "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF"
    "\x82\xDC\x82\xB9\x82\xF1\x81\x42";
const std::string kCaption =
    "Zrv\x83I\x83\x93\x83\x89\x83\x43\x83\x93\x83I\x83v\x83V\x83\x87\x83\x93\x90\xDD\x92\xE8"
    "\x83\x63\x81\x5B\x83\x8B";

using Step = std::function<void(HWND dialog)>;

// Each test writes a settings file or none, runs the whole tool through Run, and then looks at the
// file and at the boxes the host recorded.
class OptionToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tool's mutex is seen by every process of the user: parallel test
    // programs keep theirs apart in their own folders.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the pointer getenv gave may no longer hold after setenv. Whether the
    // variable was set is kept apart from its text, so that TearDown can tell an empty variable
    // from a missing one.
    oldRuntime_ = runtime ? runtime : "";
    hadRuntime_ = runtime != nullptr;
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    layer::headless::Reset();
    // The tool keeps its state in globals, which would outlive a run within this one process. Each
    // test puts them back to empty, as they would be for a newly started program.
    OptionValues = {{0, ""}, {1, ""}, {2, ""}};
    ResolutionTexts.clear();
    ResolutionSizes.clear();
    RefreshTexts.clear();
    RefreshRates.clear();
  }
  void TearDown() override {
    layer::RegisterResources(nullptr, nullptr);
    layer::headless::Reset();
    if (hadRuntime_) {
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // Runs the tool; each time its dialog waits, the next step acts on it.
  void Run(std::vector<Step> steps) {
    // The hook below holds this counter and the steps by reference, so it is meant for this run
    // only.
    size_t next = 0;
    dialogShown_ = false;
    layer::headless::SetWaitHook([&] {
      // With no step left the hook has nothing to do; the last step is expected to have ended the
      // dialog.
      if (next >= steps.size()) return false;
      HWND dialog = GetActiveWindow();
      dialogShown_ = dialog != nullptr;
      // The counter moves on before the step runs, so if the step itself makes the host wait, the
      // hook goes on to the next step and does not repeat this one.
      steps[next++](dialog);
      return true;
    });
    EXPECT_EQ(OptionWinMain(nullptr), 0);
    // A dialog that closed too early would otherwise pass unnoticed, along with the expectations
    // in the steps that never ran.
    EXPECT_EQ(next, steps.size()) << "the dialog ended before every step ran";
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : layer::headless::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The button is clicked as a user would click it, so it changes its own mark and tells the
  // dialog. The call returns after that has been handled.
  static void Press(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }
  static void Key(HWND window, BYTE key) {
    layer::headless::Key(window, key, true);
    layer::headless::Key(window, key, false);
  }
  // The index of the chosen entry, or CB_ERR when none is chosen.
  static LRESULT Selected(HWND dialog) {
    return SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_GETCURSEL, 0, 0);
  }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

  ScratchFolder folder_;
  bool dialogShown_ = false;
  std::string oldRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(OptionToolTest, AFirstStartCreatesTheDefaultFileAndShowsWindowedWithTheListOffAndCancelKeepsIt) {
  Run({[&](HWND dialog) {
         // Read in the first step, so the file must already be there when the dialog first waits,
         // before any button is pressed.
         EXPECT_EQ(folder_.Read(kFile), kDefaultText);
         EXPECT_TRUE(Checked(dialog, IDC_WINDOWED));
         EXPECT_FALSE(Checked(dialog, IDC_FULLSCREEN));
         EXPECT_FALSE(Checked(dialog, IDC_SYSCURSOR));
         EXPECT_EQ(Selected(dialog), 0);
         EXPECT_FALSE(Enabled(dialog, IDC_RESOLUTION));
         char text[64];
         SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
         EXPECT_STREQ(text,
                      "800x600\x83s\x83"
                      "N\x83"
                      "Z\x83\x8B");  // 800x600ピクセル
         EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_RESOLUTION, CB_GETCOUNT, 0, 0), 3);
       },
       [](HWND dialog) { Press(dialog, IDC_CANCEL); }});
  EXPECT_TRUE(dialogShown_);
  // Cancelling neither removes the file made at the start nor writes to it.
  EXPECT_EQ(folder_.Read(kFile), kDefaultText);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OptionToolTest, SettingWritesTheThreeKeysAndLeavesTheClientsOtherSettingsAlone) {
  // The foreign key stands between the tool's own and a foreign section follows, so a save that
  // sorted, dropped or rewrote other lines would show.
  folder_.Write(kFile,
                "[GameProperty]\r\nWindowed=1\r\nBgmVolume=80\r\nFullScreenReso_W=0\r\nShowSysCursor=0\r\n"
                "[DataKeys]\r\nArchive=abc\r\n");
  Run({[](HWND dialog) {
         Press(dialog, IDC_FULLSCREEN);
         EXPECT_TRUE(Enabled(dialog, IDC_RESOLUTION));
         // The list was off until full screen was chosen, and a disabled control takes no input;
         // hence the order of click, focus and key.
         SetFocus(GetDlgItem(dialog, IDC_RESOLUTION));
         Key(GetDlgItem(dialog, IDC_RESOLUTION), VK_DOWN);  // 0 -> 1: 1024 x 768
       },
       [](HWND dialog) {
         // Looked at in the next step, when the key from the step before has been handled.
         EXPECT_EQ(Selected(dialog), 1);
         Press(dialog, IDC_SYSCURSOR);
         Press(dialog, IDC_SET);
       }});
  // Three values differ from the text above: Windowed from 1 to 0, the width from 0 to 1024 and
  // the cursor from 0 to 1. The order of the lines and everything else stay.
  EXPECT_EQ(folder_.Read(kFile),
            "[GameProperty]\r\nWindowed=0\r\nBgmVolume=80\r\nFullScreenReso_W=1024\r\nShowSysCursor=1\r\n"
            "[DataKeys]\r\nArchive=abc\r\n");
  ASSERT_EQ(Boxes(), std::vector<std::string>{kWritten});
  EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, kCaption);
}

TEST_F(OptionToolTest, ValuesTheToolDoesNotListAreKeptAndATwoLeavesTheListsOn) {
  // Three values outside the tool's own choices: 2 and 7 still show as checked, and 1600 matches
  // no entry, so the list has no selection.
  folder_.Write(kFile, "[GameProperty]\r\nWindowed=2\r\nFullScreenReso_W=1600\r\nShowSysCursor=7\r\n");
  Run({[](HWND dialog) {
    EXPECT_TRUE(Checked(dialog, IDC_WINDOWED));
    EXPECT_TRUE(Enabled(dialog, IDC_RESOLUTION));  // only exactly 1 turns them off
    EXPECT_EQ(Selected(dialog), CB_ERR);
    EXPECT_TRUE(Checked(dialog, IDC_SYSCURSOR));
    Press(dialog, IDC_SET);
  }});
  // Saving without touching a control writes the raw values back and does not round them to 1, 0
  // or a listed width.
  EXPECT_EQ(folder_.Read(kFile),
            "[GameProperty]\r\nWindowed=2\r\nFullScreenReso_W=1600\r\nShowSysCursor=7\r\n");
}

TEST_F(OptionToolTest, DefaultsAskFirstAndChangeOnlyTheControlsAndEscapeDoesNotClose) {
  // The opposite of the defaults in every key, so each control has to change; 1280 is the list's
  // third entry, index 2.
  folder_.Write(kFile, "[GameProperty]\r\nWindowed=0\r\nFullScreenReso_W=1280\r\nShowSysCursor=1\r\n");
  const std::string before = folder_.Read(kFile);
  Run({[](HWND dialog) {
         EXPECT_EQ(Selected(dialog), 2);
         // The answer is given beforehand because Press returns only after the question has been
         // answered.
         layer::headless::AnswerNextMessageBox(IDNO);
         Press(dialog, IDC_DEFAULTS);
         // After No the controls still show what the file holds.
         EXPECT_TRUE(Checked(dialog, IDC_FULLSCREEN));
         layer::headless::AnswerNextMessageBox(IDYES);
         Press(dialog, IDC_DEFAULTS);
         EXPECT_TRUE(Checked(dialog, IDC_WINDOWED));
         EXPECT_FALSE(Checked(dialog, IDC_FULLSCREEN));
         EXPECT_FALSE(Checked(dialog, IDC_SYSCURSOR));
         EXPECT_EQ(Selected(dialog), 0);
         EXPECT_FALSE(Enabled(dialog, IDC_RESOLUTION));
         Key(dialog, VK_ESCAPE);
       },
       [&](HWND dialog) {
         // That this step runs at all shows that Escape left the dialog open. The defaults so far
         // stand only in the controls, not in the file.
         EXPECT_EQ(folder_.Read(kFile), before);
         layer::headless::PressCloseButton(dialog);
       }});
  EXPECT_EQ(folder_.Read(kFile), before);
  // The two questions about the defaults and nothing else: closing neither asks nor reports.
  EXPECT_EQ(layer::headless::MessageBoxes().size(), 2u);
}

TEST_F(OptionToolTest, ASecondCopyRefusesToStart) {
  // Stands in for a running copy by holding the mutex the tool looks for, so the name has to be
  // the tool's own. It is made after SetUp has moved the runtime folder, where both sides then
  // look.
  HANDLE first = CreateMutexA(nullptr, FALSE, "_0zorv_option_tool___");
  Run({});
  CloseHandle(first);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kAlreadyRunning});
  // The second copy stops before it touches the settings, so not even the default file is made.
  EXPECT_FALSE(folder_.Exists(kFile));
}

TEST_F(OptionToolTest, FilesTheToolCannotUseEndItWithTheCreationMessageAndStayAsTheyWere) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string garbage;
  // The same bytes on each run. As 37 is odd, every 256 steps pass through all byte values once,
  // beginning 11, 48, 85, so nulls and line breaks occur too.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xFF);
  const Case cases[] = {
      {"binary garbage", garbage},
      {"a missing key", "[GameProperty]\r\nWindowed=1\r\nFullScreenReso_W=0\r\n"},
      {"an over-long value", "[GameProperty]\r\nWindowed=" + std::string(300, '1') +
                                 "\r\nFullScreenReso_W=0\r\nShowSysCursor=0\r\n"},
      {"NOT_DETECTED",
       "[GameProperty]\r\nWindowed=NOT_DETECTED\r\nFullScreenReso_W=0\r\nShowSysCursor=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the boxes of the case before, so that exactly one is expected each time.
    layer::headless::Reset();
    folder_.Write(kFile, c.bytes);
    Run({});
    EXPECT_FALSE(dialogShown_);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kCannotCreate});
    // The refused file is neither repaired nor replaced by the defaults.
    EXPECT_EQ(folder_.Read(kFile), c.bytes);
  }
}

// Without a working diagnostic provider, or with no Direct3D device for the
// probe, the tool takes the settings for unreadable: it makes the file, tries
// once more and gives up (its check's box twice, then the read message); a
// file already there cannot be made anew and ends it with the creation message.
TEST_F(OptionToolTest, WithoutTheProviderOrADeviceTheToolGivesUpAfterOneRetry) {
  const struct {
    const char* what;
    void (*fail)();
    std::string caption;  // of the check's own box
    std::string text;     // empty: the framework's text
  } kFailures[] = {
      {"the provider", [] { layer::dxdiagcontrol::FailCreate(REGDB_E_CLASSNOTREG); },
       tool_texts::kErrorCaption, tool_texts::kProviderInitFailed},
      {"the probe's device", [] { layer::d3d9control::FailCreateDevice(0, 1000); }, "Zorv EnvsChecker", ""},
  };
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.what);
    // Each case starts with no settings file, so that its first run has to make one.
    std::filesystem::remove_all(folder_.Path() / "userdata");
    layer::headless::Reset();
    // Set after the reset and left on through both runs below.
    failure.fail();
    Run({});
    EXPECT_FALSE(dialogShown_);
    const auto& boxes = layer::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(boxes[i].caption, failure.caption);
      // An empty text means that only the caption is compared, the wording being the framework's.
      if (!failure.text.empty()) {
        EXPECT_EQ(boxes[i].text, failure.text);
      }
    }
    EXPECT_EQ(boxes[2].text, kCannotRead);
    EXPECT_EQ(boxes[2].caption, kCaption);
    // The default file was made between the two tries and stays although the tool gave up.
    EXPECT_EQ(folder_.Read(kFile), kDefaultText);

    layer::headless::Reset();
    // The second run finds that file and cannot make it anew, so there is no retry: one box from
    // the check, then the creation message.
    Run({});
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back(), kCannotCreate);
    // Lifts both failures, whichever was set, so that neither reaches the next case or test.
    layer::dxdiagcontrol::Clear();
    layer::d3d9control::Clear();
  }
}

TEST_F(OptionToolTest, AFolderInPlaceOfTheFileEndsWithTheCreationMessage) {
  // Makes a folder with the settings file's own name, which can be neither read nor created as a
  // file.
  std::filesystem::create_directories(folder_.Path() / kFile);
  Run({});
  EXPECT_EQ(Boxes(), std::vector<std::string>{kCannotCreate});
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / kFile));
}

TEST_F(OptionToolTest, ASaveThatCannotWriteSaysSoInsteadOfClaimingItWrote) {
  folder_.Write(kFile, kDefaultText);
  Run({[&](HWND dialog) {
    // The file turns into a folder while the dialog is open.
    std::filesystem::remove(folder_.Path() / kFile);
    // The settings were read before the dialog appeared, so only the save meets the folder.
    std::filesystem::create_directories(folder_.Path() / kFile);
    Press(dialog, IDC_SET);
  }});
  // The one box is the failure; the message of a successful write must not come before or after
  // it.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotWritten});
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / kFile));
}

TEST_F(OptionToolTest, AReadOnlySettingsFileIsReadButNeverWritten) {
  const std::string settings = "[GameProperty]\r\nWindowed=1\r\nFullScreenReso_W=1024\r\nShowSysCursor=0\r\n";
  folder_.Write(kFile, settings);
  // Taking the write permission away leaves reading possible, so the dialog opens with the file's
  // values and only the save fails.
  std::filesystem::permissions(folder_.Path() / kFile, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
  Run({[&](HWND dialog) {
    EXPECT_TRUE(Checked(dialog, IDC_WINDOWED));
    // Both controls are changed, so the text to be saved differs from the file and the unchanged
    // file below means that nothing was written.
    Press(dialog, IDC_FULLSCREEN);
    Press(dialog, IDC_SYSCURSOR);
    Press(dialog, IDC_SET);
  }});
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotWritten});
  EXPECT_EQ(folder_.Read(kFile), settings);
}

}  // namespace
