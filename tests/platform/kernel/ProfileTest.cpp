/*
 * Pins down how the private profile calls read and edit INI files, using real files in a scratch
 * folder. The calls name their files by relative paths, so a ScratchFolder has to be alive while
 * they run. The reading tests share one sample file through a fixture, while the writing tests
 * start from their own text and compare the file's bytes afterwards, which shows any lost comment
 * or changed line end. Two tests also save from a forked child under a file-size limit, to see
 * what becomes of the old file when a save dies or fails partway.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ScratchFolder.h"

namespace {

// Each oddity here feeds a case below: blanks around names and values, matched and unmatched
// quotes, a repeated key, a commented-out key, a section repeated in another case, an LF line end
// and a last line with no end. Changing a line changes the expected results and the section list.
const char kSample[] =
    "; settings\r\n"
    "[Game]\r\n"
    "  Name = \"Quoted Value\"  \r\n"
    "Plain=  spaced value  \r\n"
    "Num=42\r\n"
    "Lead=12abc\r\n"
    "Hex=0xFF000000\r\n"
    "Neg=-5\r\n"
    "Text=abc\r\n"
    "Empty=\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    ";Hidden=comment\r\n"
    "[game]\r\n"
    "Name=second section\r\n"
    "[Other]\n"
    "Key=v";

class Profile : public testing::Test {
 protected:
  void SetUp() override { m_scratch.Write("settings.ini", kSample); }
  ScratchFolder m_scratch;
};

TEST_F(Profile, ReadsStringsByTheWindowsRules) {
  // Size is the buffer size passed to the call, NUL included, and result is the number of
  // characters copied without it. With size 5, "Quoted Value" becomes "Quot" and 4; with size 1
  // only the NUL fits and the result is 0. An empty value is still a value, so "Empty" does not
  // fall back to the default.
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    std::string text;
    DWORD result;
  } cases[] = {
      {"Game", "Name", "", 64, "Quoted Value", 12},
      {"GAME", "name", "", 64, "Quoted Value", 12},  // names ignore case; the first section wins
      {"Game", "Plain", "", 64, "spaced value", 12},
      {"Game", "Dup", "", 64, "first", 5},
      {"Game", "Single", "", 64, "x", 1},
      {"Game", "Half", "", 64, "\"open", 5},
      {"Game", "Empty", "def", 64, "", 0},
      {"Game", "Hidden", "def", 64, "def", 3},
      {"Game", "Missing", "def  ", 64, "def", 3},  // the default loses its trailing blanks
      {"Game", "Missing", nullptr, 64, "", 0},
      {"Nope", "Name", "d", 64, "d", 1},
      {"Other", "key", "", 64, "v", 1},
      {"Game", "Name", "", 5, "Quot", 4},  // cut to the buffer
      {"Game", "Name", "", 1, "", 0},
      {"Game", "Missing", "default", 4, "def", 3},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // Filled with a visible character so that the comparison ends at a NUL the call wrote itself,
    // not at one already in the buffer.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, c.size, ".\\settings.ini"),
              c.result)
        << c.section << "/" << c.key;
    EXPECT_EQ(std::string(buffer), c.text) << c.section << "/" << c.key;
  }
  char buffer[16];
  // A file that does not exist is no error: the default is copied as for a missing key.
  EXPECT_EQ(GetPrivateProfileStringA("Game", "Name", "none", buffer, sizeof buffer, "missing.ini"), 4u);
  EXPECT_STREQ(buffer, "none");
}

TEST_F(Profile, ReadsNumbers) {
  // Digits are read up to the first other character, so "12abc" gives 12, and "abc" or an empty
  // value gives 0. The default of 7 is used only when the key is missing. A negative number wraps
  // into the unsigned result: -5 comes back as 4294967291.
  struct Case {
    const char* key;
    UINT value;
  } cases[] = {
      {"Num", 42}, {"Lead", 12}, {"Hex", 0xFF000000u}, {"Neg", static_cast<UINT>(-5)},
      {"Text", 0}, {"Empty", 0}, {"Missing", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileIntA("Game", c.key, 7, "settings.ini"), c.value) << c.key;
  EXPECT_EQ(GetPrivateProfileIntA("Game", "Num", -1, "nofile.ini"), static_cast<UINT>(-1));
}

TEST_F(Profile, ListsSectionsAndKeys) {
  char buffer[128];
  const DWORD sections =
      GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, "settings.ini");
  // Each name ends in a NUL and one more NUL ends the list. The result leaves out that last one,
  // so 16 is returned here and 17 bytes are compared. The repeated section is listed twice, each
  // time as it is spelled in the file.
  EXPECT_EQ(std::string(buffer, sections + 1), std::string("Game\0game\0Other\0\0", 17));
  const DWORD keys = GetPrivateProfileStringA("other", nullptr, "", buffer, sizeof buffer, "settings.ini");
  EXPECT_EQ(std::string(buffer, keys + 1), std::string("Key\0\0", 5));
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 8, "settings.ini"), 6u);  // cut: size - 2
  // The 8 bytes hold 6 characters of the list, "Game", its NUL and "g", and then two NULs, so even
  // a cut list is properly ended.
  EXPECT_EQ(std::string(buffer, 8), std::string("Game\0g\0\0", 8));
}

TEST(ProfileWrite, EditsKeepEveryOtherLine) {
  // A null value deletes the key and a null key deletes the whole section. A new key goes after
  // the last filled line of its section, ahead of the blank lines that part it from the next. A
  // new section goes to the end of the file, after a line end is added if the last line had none.
  // Deleting something that is not there still succeeds and changes nothing.
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replace", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nj=2\r\n"},
      {"replace first of two", "[A]\r\nk=1\r\nk=2\r\n", "a", "k", "9", "[A]\r\nk=9\r\nk=2\r\n"},
      {"new key", "[A]\r\nk=1\r\nj=2\r\n", "A", "n", "3", "[A]\r\nk=1\r\nj=2\r\nn=3\r\n"},
      {"new key before blanks", "[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n", "A", "n", "3",
       "[A]\r\nk=1\r\nn=3\r\n\r\n[B]\r\nx=1\r\n"},
      {"new section", "[A]\r\nk=1\r\n", "C", "z", "5", "[A]\r\nk=1\r\n[C]\r\nz=5\r\n"},
      {"new section, no last line end", "[A]\r\nk=1", "C", "z", "5", "[A]\r\nk=1\r\n[C]\r\nz=5\r\n"},
      {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"delete key", "[A]\r\nk=1\r\nj=2\r\n", "A", "K", nullptr, "[A]\r\nj=2\r\n"},
      {"delete section", "; c\r\n[A]\r\nk=1\r\n[B]\r\nx=1\r\n", "a", nullptr, nullptr,
       "; c\r\n[B]\r\nx=1\r\n"},
      {"delete missing key", "[A]\r\nk=1\r\n", "A", "q", nullptr, "[A]\r\nk=1\r\n"},
      {"comments kept", "; top\r\n[A]\r\n; note\r\nk=1\r\nodd line\r\n", "A", "k", "2",
       "; top\r\n[A]\r\n; note\r\nk=2\r\nodd line\r\n"},
      {"LF line ends kept", "[A]\nk=1\n", "A", "k", "2", "[A]\nk=2\n"},
      {"Japanese value", "[A]\r\n", "A", "\x96\xbc", "\x93\xfa\x96\x7b",
       "[A]\r\n\x96\xbc=\x93\xfa\x96\x7b\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    // An empty text means no file at all, so the "new file" case also covers creating it.
    if (!c.before.empty()) scratch.Write("t.ini", c.before);
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, ".\\t.ini")) << c.name;
    EXPECT_EQ(scratch.Read("t.ini"), c.after) << c.name;
  }
}

// A line ends at a NUL byte: the value is what comes before it, trimmed as
// any value, so it reads the same once written back; other lines keep their bytes.
TEST(ProfileWrite, AValueEndsAtANulAndReadsTheSameAfterASave) {
  ScratchFolder scratch;
  const char text[] = "[GameProperty]\r\nWindowed=1 \0 7\r\nShowSysCursor=  \0\r\n";
  // The length is given because the text has NUL bytes inside; the 1 taken off is the NUL that
  // ends the literal.
  scratch.Write("nul.ini", std::string(text, sizeof text - 1));
  char value[32];
  EXPECT_EQ(GetPrivateProfileStringA("GameProperty", "Windowed", "", value, sizeof value, ".\\nul.ini"), 1u);
  EXPECT_STREQ(value, "1");
  EXPECT_EQ(GetPrivateProfileIntA("GameProperty", "Windowed", 5, ".\\nul.ini"), 1u);
  ASSERT_TRUE(WritePrivateProfileStringA("GameProperty", "Windowed", value, ".\\nul.ini"));
  char again[32];
  EXPECT_EQ(GetPrivateProfileStringA("GameProperty", "Windowed", "", again, sizeof again, ".\\nul.ini"), 1u);
  EXPECT_STREQ(again, value);
  // Only blanks come before the NUL, so the value is empty: the result is 0 and not the default
  // "x", because the key does exist.
  EXPECT_EQ(GetPrivateProfileStringA("GameProperty", "ShowSysCursor", "x", value, sizeof value, ".\\nul.ini"),
            0u);
  // The 19 bytes are the whole line with its NUL and line end, and they are still there after the
  // save that changed Windowed.
  EXPECT_NE(scratch.Read("nul.ini").find(std::string("ShowSysCursor=  \0\r\n", 19)), std::string::npos);
}

TEST(ProfileWrite, CreatesTheFileButNotItsFolder) {
  ScratchFolder scratch;
  // The folder is missing, so the save fails with a path error and must not create the folder on
  // the way.
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", ".\\userdata\\t.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(scratch.Exists("userdata"));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "gone.ini"));  // deleting creates nothing
  EXPECT_FALSE(scratch.Exists("gone.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "plain.ini"));
  char buffer[8];
  // The file was written as plain.ini, so its name is matched without regard to case, as are the
  // section and the key.
  EXPECT_EQ(GetPrivateProfileStringA("s", "K", "", buffer, sizeof buffer, "PLAIN.INI"), 1u);
}

// Each save carries the rest of the file over into the new text, so two saves that overlapped
// without a lock would each drop the other's key. Four threads write 20 keys each, and all 80 have
// to be there after the joins.
TEST(ProfileWrite, ThreadsDoNotLoseEachOthersKeys) {
  ScratchFolder scratch;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 20; ++i) {
        const std::string key =
            std::string("k").append(std::to_string(t)).append("_").append(std::to_string(i));
        WritePrivateProfileStringA("S", key.c_str(), "1", "shared.ini");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 20; ++i) {
      const std::string key =
          std::string("k").append(std::to_string(t)).append("_").append(std::to_string(i));
      EXPECT_EQ(GetPrivateProfileIntA("S", key.c_str(), 0, "shared.ini"), 1u) << key;
    }
  }
}

// A child process saves a 64 KB value under a 4 KB file-size limit and ends
// with the save's result (0 FALSE with a full disk, 1 TRUE, 2 FALSE for
// another reason), or is killed midway by the limit's signal when it keeps it.
int SaveOverTheLimit(bool ignoreSignal) {
  // 64 KB is far over the 4096-byte limit, so the save cannot complete however it splits its
  // writes.
  const std::string longValue(64 * 1024, 'x');
  const pid_t child = fork();
  if (child == 0) {
    // The signal's default action kills the process. With the signal ignored, the write beyond the
    // limit fails with an error instead, and the save gets to handle it.
    if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const BOOL written = WritePrivateProfileStringA("A", "k", longValue.c_str(), "t.ini");
    // GetLastError is asked only after a failed save, when its value has a meaning. _exit leaves
    // without running the exit handlers that the child copied from the test program.
    _exit(written ? 1 : GetLastError() == ERROR_DISK_FULL ? 0 : 2);
  }
  // If fork fails, the -1 stays; it reads as neither an exit nor a signal, so the first ASSERT in
  // either caller stops the test.
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  return status;
}

// Killed in the middle of writing: the file the save replaces is still whole.
TEST(ProfileWrite, ASaveKilledMidwayLeavesTheOldFileWhole) {
  ScratchFolder scratch;
  const std::string before = "[A]\r\nk=1\r\nj=2\r\n";
  scratch.Write("t.ini", before);
  const int status = SaveOverTheLimit(false);
  // Had the child ended normally, the save would not have been interrupted and the unchanged file
  // would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the write outgrew the limit";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(scratch.Read("t.ini"), before);
}

// The same save failing instead of dying: FALSE, the disk's reason, the old
// file whole and no temporary file left beside it.
TEST(ProfileWrite, AFailedSaveReportsTheDiskAndLeavesNothingBehind) {
  ScratchFolder scratch;
  const std::string before = "[A]\r\nk=1\r\n";
  scratch.Write("t.ini", before);
  const int status = SaveOverTheLimit(true);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: another reason";
  EXPECT_EQ(scratch.Read("t.ini"), before);
  size_t files = 0;
  // Only entries are counted: t.ini alone gives 1, and a leftover temporary file would make it 2.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(ProfileWrite, AReadOnlyFileIsNotReplaced) {
  ScratchFolder scratch;
  scratch.Write("t.ini", "[A]\r\nk=1\r\n");
  // Renaming a new file over an old one needs write permission on the folder only, so the mode of
  // the file itself has to be respected separately.
  std::filesystem::permissions(scratch.Path() / "t.ini", std::filesystem::perms::owner_read);
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "2", "t.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(scratch.Read("t.ini"), "[A]\r\nk=1\r\n");
}

TEST(ProfileSection, ReadsTheSectionsLinesAndReplacesThemInOneWrite) {
  ScratchFolder scratch;
  scratch.Write("t.ini", "; top\r\n[A]\r\n k = 1 \r\n; note\r\n\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
  char buffer[64];
  const DWORD length = GetPrivateProfileSectionA("a", buffer, sizeof buffer, "t.ini");
  // Lines are trimmed at both ends but keep the blanks around "=", comment lines are kept and
  // blank lines are dropped. The list takes 6 + 7 + 4 bytes plus the final NUL, 18 in all, of
  // which 17 are returned.
  EXPECT_EQ(std::string(buffer, length + 1), std::string("k = 1\0; note\0j=2\0\0", 18));
  EXPECT_EQ(GetPrivateProfileSectionA("A", buffer, 8, "t.ini"), 6u);  // cut: size - 2
  EXPECT_EQ(GetPrivateProfileSectionA("None", buffer, sizeof buffer, "t.ini"), 0u);
  EXPECT_EQ(buffer[0], '\0');

  // The text is a run of NUL-ended lines closed by an empty one, so the strings are built with
  // explicit lengths to keep their inner NULs. Every old line of the section gives way to the new
  // ones, except the blank lines at its end. A text that is empty from the start clears the
  // section but leaves its header.
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    std::string text;
    std::string after;
  } cases[] = {
      {"replace, blank end kept", "[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n", "a", std::string("n=3\0k=9\0\0", 9),
       "[A]\r\nn=3\r\nk=9\r\n\r\n[B]\r\nx=1\r\n"},
      {"new section", "[A]\r\nk=1", "C", std::string("z=5\0\0", 5), "[A]\r\nk=1\r\n[C]\r\nz=5\r\n"},
      {"new file", "", "S", std::string("a=1\0b=2\0\0", 9), "[S]\r\na=1\r\nb=2\r\n"},
      {"emptied", "[A]\r\nk=1\r\n[B]\r\n", "A", std::string("\0", 1), "[A]\r\n[B]\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    if (!c.before.empty()) folder.Write("t.ini", c.before);
    EXPECT_TRUE(WritePrivateProfileSectionA(c.section, c.text.c_str(), "t.ini")) << c.name;
    EXPECT_EQ(folder.Read("t.ini"), c.after) << c.name;
  }
}

}  // namespace
