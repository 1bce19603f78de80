/*
 * Tests adding and removing font files at run time, both directly and through a .fot file made
 * from a .ttf. A renamed copy of a known font is written for each test, and the width of narrow
 * letters tells whether its name was found: the fixed-pitch width means the added font, the
 * proportional width means the fallback. Added fonts outlast the call that added them, so a test
 * that adds one removes it again.
 */
#include "FreeTypeReference.h"

#include "../../support/ScratchFolder.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A copy of IPAGothic whose family is called "QvkGothic": a face nobody else has.
void WriteRenamedFont(const std::string& path) {
  std::ifstream in(fontref::kIpaGothic, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Each new name is as long as the old one, 9 bytes or 18 in UTF-16, so no offset or length
  // inside the font file changes. The search goes on behind the replacement.
  auto replace = [&](const std::string& from, const std::string& to) {
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
  };
  replace("IPAGothic", "QvkGothic");
  // The same name in big-endian UTF-16. The length is given because the literal starts with a zero
  // byte and would otherwise make an empty string.
  replace(std::string("\0I\0P\0A\0G\0o\0t\0h\0i\0c", 18), std::string("\0Q\0v\0k\0G\0o\0t\0h\0i\0c", 18));
  std::ofstream(path, std::ios::binary) << bytes;
}

// The width of narrow letters in the face CreateFont finds for the name
// (variable pitch, so an unknown name falls back to IPAPGothic).
int NarrowWidth(const char* face) {
  // A height of -20 asks for 20-pixel characters, the size the fixture's reference faces use.
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, VARIABLE_PITCH, face);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, u"iiii", 4, &size);
  // The old font goes back in first, so that the new one is no longer selected when it is deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return size.cx;
}

class GdiFontResource : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteRenamedFont("qvk.ttf");
    m_fixed = fontref::Face(fontref::kIpaGothic, 20).Advance(u"iiii");
    m_fallback = fontref::Face(fontref::kIpaPGothic, 20).Advance(u"iiii");
    // If both faces gave the same width, NarrowWidth could not tell a found font from the fallback
    // and the tests would prove nothing.
    ASSERT_NE(m_fixed, m_fallback);
  }
  ScratchFolder m_scratch;
  int m_fixed = 0;
  int m_fallback = 0;
};

// Creating the .fot does not make the font available; adding it does, and the result 1 is the
// number of fonts added. The second removal fails because nothing is left to remove.
TEST_F(GdiFontResource, AddedFontIsFoundByItsFamilyUntilRemoved) {
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fallback);
  ASSERT_TRUE(CreateScalableFontResourceA(0, "qvk.fot", "qvk.ttf", nullptr));
  EXPECT_TRUE(std::filesystem::exists("qvk.fot"));
  EXPECT_EQ(AddFontResourceExA("qvk.fot", FR_PRIVATE, nullptr), 1);
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fixed);
  EXPECT_EQ(NarrowWidth("qvkgothic"), m_fixed);  // case does not matter
  EXPECT_TRUE(RemoveFontResourceExA("qvk.fot", FR_PRIVATE, nullptr));
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fallback);
  EXPECT_FALSE(RemoveFontResourceExA("qvk.fot", FR_PRIVATE, nullptr));
}

// Two adds need two removals: after the first the name still resolves, after the second it falls
// back.
TEST_F(GdiFontResource, AddsAreCountedAndAFontFileWorksDirectly) {
  EXPECT_EQ(AddFontResourceA("qvk.ttf"), 1);
  EXPECT_EQ(AddFontResourceA("qvk.ttf"), 1);
  EXPECT_TRUE(RemoveFontResourceA("qvk.ttf"));
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fixed);
  EXPECT_TRUE(RemoveFontResourceA("qvk.ttf"));
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fallback);
}

TEST_F(GdiFontResource, FailuresReportTheWindowsErrors) {
  ASSERT_TRUE(CreateScalableFontResourceA(0, "a.fot", "qvk.ttf", m_scratch.Path().c_str()));
  // The call above made a.fot, and an existing file is not overwritten.
  EXPECT_FALSE(CreateScalableFontResourceA(0, "a.fot", "qvk.ttf", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CreateScalableFontResourceA(0, "b.fot", "missing.ttf", nullptr));
  EXPECT_FALSE(std::filesystem::exists("b.fot"));
  m_scratch.Write("not-a-font.ttf", "plain text");
  EXPECT_FALSE(CreateScalableFontResourceA(0, "c.fot", "not-a-font.ttf", nullptr));
  EXPECT_EQ(AddFontResourceA("missing.fot"), 0);
  EXPECT_EQ(AddFontResourceA("not-a-font.ttf"), 0);
  // The last parameter is reserved and must be null; any other pointer makes the add fail. So
  // a.fot was never added, and its removal below fails too.
  EXPECT_EQ(AddFontResourceExA("a.fot", FR_PRIVATE, &m_fixed), 0);
  EXPECT_FALSE(RemoveFontResourceA("a.fot"));
}

TEST_F(GdiFontResource, TheExtendedFunctionsAreFoundAtRunTime) {
  HMODULE gdi32 = LoadLibraryA("gdi32.dll");
  ASSERT_NE(gdi32, nullptr);
  using AddEx = int (*)(LPCSTR, DWORD, LPVOID);
  using RemoveEx = BOOL (*)(LPCSTR, DWORD, LPVOID);
  // The cast goes by way of void (*)(), which keeps compilers from warning about casting between
  // unrelated function types.
  auto add =
      reinterpret_cast<AddEx>(reinterpret_cast<void (*)()>(GetProcAddress(gdi32, "AddFontResourceExA")));
  auto remove = reinterpret_cast<RemoveEx>(
      reinterpret_cast<void (*)()>(GetProcAddress(gdi32, "RemoveFontResourceExA")));
  ASSERT_NE(add, nullptr);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(add("qvk.ttf", FR_PRIVATE, nullptr), 1);
  EXPECT_EQ(NarrowWidth("QvkGothic"), m_fixed);
  EXPECT_TRUE(remove("qvk.ttf", FR_PRIVATE, nullptr));
  FreeLibrary(gdi32);
}

}  // namespace
