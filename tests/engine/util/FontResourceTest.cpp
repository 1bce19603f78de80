/*
 * Tests the life of a font resource: Create makes a resource file for a font, Add or AddEx makes
 * the font available, and Remove or the destructor withdraws it. A top-level window counts the
 * font-change messages, which shows when the system was told about a change. Each fixture test
 * works in a scratch folder with a copy of a real font. A separate test covers device notification
 * where registration yields no handle.
 */
#include "Sys_CNDeviceNotification.h"
#include "Sys_CNFontResource.h"

#include "AssertRecorder.h"
#include "InputWindow.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Counts the font-change broadcasts a top-level window receives.
class FontChangeWindow {
 public:
  // The members are ready before the hook is set, so a message can be counted at once. The hook
  // keeps the address of this object, which therefore must stay where it is.
  FontChangeWindow() {
    InputWindow::CurrentHook() = [this](HWND, UINT message, WPARAM, LPARAM) {
      if (message == WM_FONTCHANGE) ++m_nChanges;
      return false;
    };
  }
  int Changes() const { return m_nChanges; }

 private:
  InputWindow m_window;
  int m_nChanges = 0;
};

class FontResourceFile : public ::testing::Test {
 protected:
  // The tests name "font.ttf" and the .fot files without a folder, so they depend on the scratch
  // folder being the current one.
  void SetUp() override { std::filesystem::copy_file(kSystemFont, m_scratch.Path() / "font.ttf"); }
  ScratchFolder m_scratch;
  FontChangeWindow m_window;
};

TEST_F(FontResourceFile, CreatedAddedRemovedAndDeleted) {
  {
    // The inner block ends the object's life, so the checks after it see what the destructor did.
    qvk::CNFontResource font;
    ASSERT_TRUE(font.Create(0, "font.fot", "font.ttf", nullptr, true));
    EXPECT_TRUE(std::filesystem::exists("font.fot"));
    ASSERT_TRUE(font.AddEx(FR_PRIVATE, 0));
    // The add type records how the font was added: 2 after AddEx, 1 after Add, and 0 when it is
    // not added.
    EXPECT_EQ(font.GetAddType(), 2u);
    EXPECT_EQ(m_window.Changes(), 1);
    EXPECT_TRUE(font.Remove());
    EXPECT_EQ(font.GetAddType(), 0u);
    EXPECT_EQ(m_window.Changes(), 2);
    EXPECT_TRUE(font.Remove());  // nothing left to remove: no broadcast
    EXPECT_EQ(m_window.Changes(), 2);
    ASSERT_TRUE(font.Add());
    EXPECT_EQ(font.GetAddType(), 1u);
  }
  // The four messages come from AddEx, Remove, Add and the destructor; the second Remove sent
  // none.
  EXPECT_EQ(m_window.Changes(), 4);  // the destructor removed the font
  EXPECT_FALSE(std::filesystem::exists("font.fot"));
}

TEST_F(FontResourceFile, AnExistingResourceFileIsKeptUnlessItIsToBeDeleted) {
  m_scratch.Write("kept.fot", "made elsewhere");
  {
    qvk::CNFontResource font;
    // The last argument decides over an existing file: false uses it unchanged and leaves it on
    // disk, true replaces it and deletes it at the end.
    EXPECT_TRUE(font.Create(0, "kept.fot", "font.ttf", nullptr, false));
    EXPECT_EQ(font.GetResFile(), "kept.fot");
  }
  EXPECT_EQ(m_scratch.Read("kept.fot"), "made elsewhere");

  {
    qvk::CNFontResource font;
    EXPECT_TRUE(font.Create(0, "kept.fot", "font.ttf", nullptr, true));
    EXPECT_NE(m_scratch.Read("kept.fot"), "made elsewhere");
    EXPECT_TRUE(font.AddEx(FR_PRIVATE, 0));
  }
  EXPECT_FALSE(std::filesystem::exists("kept.fot"));
}

TEST_F(FontResourceFile, FontPathWithAndWithoutAFolder) {
  qvk::CNFontResource split;
  // Creation fails, yet the path has already been split into folder and file. The empty resource
  // name is what allows another Create.
  EXPECT_FALSE(split.Create(0, "a.fot", "c:\\fonts\\a.ttf", nullptr, true));
  EXPECT_EQ(split.GetFontDir(), "c:\\fonts\\");
  EXPECT_EQ(split.GetFontFile(), "a.ttf");
  EXPECT_EQ(split.GetFontPath(), "c:\\fonts\\a.ttf");
  EXPECT_EQ(split.GetResFile(), "");  // can be tried again

  qvk::CNFontResource joined;
  const std::string folder = m_scratch.Path().string();
  ASSERT_TRUE(joined.Create(0, "b.fot", "font.ttf", folder.c_str(), true));
  EXPECT_EQ(joined.GetFontDir(), folder);
  EXPECT_EQ(joined.GetFontFile(), "font.ttf");
  // The given folder has no closing backslash, so one is put in when the path is built. In the
  // split case above the folder keeps its own.
  EXPECT_EQ(joined.GetFontPath(), folder + "\\font.ttf");
}

TEST_F(FontResourceFile, RefusalsAndFailuresLeaveTheObjectAsItWas) {
  qvk::CNFontResource font;
  // The quotes belong to the asserted expression, which is a negated string literal. The count of
  // 2 covers the null and the empty name.
  testsupport::ExpectAssert("!\"フォント名がありません\"", 2);
  EXPECT_FALSE(font.Create(0, nullptr, "font.ttf", nullptr, true));
  EXPECT_FALSE(font.Create(0, "", "font.ttf", nullptr, true));
  ASSERT_TRUE(font.Create(0, "font.fot", "font.ttf", nullptr, true));
  testsupport::ExpectAssert("!\"Destroy()を行う必要があります\"");
  EXPECT_FALSE(font.Create(0, "other.fot", "font.ttf", nullptr, true));
  EXPECT_EQ(font.GetResFile(), "font.fot");

  ASSERT_TRUE(font.AddEx(FR_PRIVATE, 0));
  testsupport::ExpectAssert("m_nAddType == 0");
  EXPECT_TRUE(font.Add());  // reported, and added a second time
  // The second add replaces the remembered type 2 with 1.
  EXPECT_EQ(font.GetAddType(), 1u);

  qvk::CNFontResource missing;
  EXPECT_FALSE(missing.Create(0, "missing.fot", "missing.ttf", nullptr, true));
  EXPECT_FALSE(missing.Add());
  EXPECT_FALSE(missing.AddEx(FR_PRIVATE, 0));
  EXPECT_EQ(missing.GetAddType(), 0u);
}

TEST(DeviceNotification, RegistrationFailsQuietlyWithoutTheFunctions) {
  InputWindow window;
  qvk::CNDeviceNotification notification;
  notification.Register(window.Handle());
  // The window is remembered even though registration gave no handle, and Unregister clears it
  // again.
  EXPECT_EQ(notification.GetWindow(), window.Handle());
  EXPECT_EQ(notification.GetHandle(), nullptr);
  EXPECT_EQ(notification.GetLibrary(), nullptr);
  notification.Unregister();
  EXPECT_EQ(notification.GetWindow(), nullptr);
}

}  // namespace
