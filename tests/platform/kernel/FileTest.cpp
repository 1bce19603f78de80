/*
 * Checks the layer's file calls against Windows rules on a Linux disk: opening, reading, sharing,
 * attributes, folders, searches and path forms. Most tests make a ScratchFolder first, work with
 * names relative to it, and compare results with the last error or with the folder's real content.
 * Names go in as code page 932 in either case and with either separator, while the disk holds
 * UTF-8 names that differ by case, and much of the file is about that mapping. Small helpers open
 * a file, read it to its end and build the expected "C:" paths.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../support/ScratchFolder.h"

namespace {

// Fixes the arguments that do not vary here: no security attributes, no template and plain
// attributes. Failure is INVALID_HANDLE_VALUE, not null.
HANDLE Open(const char* path, DWORD access, DWORD share, DWORD disposition) {
  return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(HANDLE file) {
  std::string text;
  char block[64];
  // A successful read of 0 bytes marks the end, so the loop must test the count as well as the
  // result. Reading starts at the handle's current position.
  DWORD got = 0;
  while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) text.append(block, got);
  return text;
}

// Gives an empty string when the call returns 0. The full path must fit in MAX_PATH, since a
// buffer that is too small also gives a nonzero result, the size needed.
std::string FullPath(const char* path) {
  char buffer[MAX_PATH];
  return GetFullPathNameA(path, MAX_PATH, buffer, nullptr) > 0 ? buffer : "";
}

// The form the layer should report for the scratch folder: "/tmp/x" becomes "C:\tmp\x".
std::string WindowsCwd(const ScratchFolder& scratch) {
  std::string path = "C:" + scratch.Path().string();
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

TEST(CreateFile, DispositionsAgainstExistingAndMissingFiles) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    std::string contentAfter;  // of a file that held "old"
  } cases[] = {
      {CREATE_NEW, false, true, NO_ERROR, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, NO_ERROR, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {OPEN_EXISTING, true, true, NO_ERROR, "old"},
      {OPEN_ALWAYS, false, true, NO_ERROR, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so that a file made by one row does not count as existing in the
    // next.
    ScratchFolder scratch;
    if (c.exists) scratch.Write("f.txt", "old");
    // A value none of the rows expect: it shows that a successful open also sets the last error,
    // to NO_ERROR or ERROR_ALREADY_EXISTS.
    SetLastError(12345);
    HANDLE file = Open("f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition
                                    << (c.exists ? " existing" : " missing"));
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    // Read before CloseHandle, which may change the last error. CREATE_ALWAYS and OPEN_ALWAYS
    // report ERROR_ALREADY_EXISTS although the open succeeded.
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(scratch.Exists("f.txt"), c.opens || c.exists);
    // A row that leaves no file expects empty text here too; the Exists check above tells a
    // missing file from an empty one.
    EXPECT_EQ(scratch.Read("f.txt"), c.contentAfter);
  }
}

TEST(CreateFile, FailsWithTheReasonWindowsGives) {
  ScratchFolder scratch;
  // Writing a file inside it makes "folder" exist, so opening that name fails because it is a
  // folder and not because it is missing.
  scratch.Write("folder/x", "");
  std::string longName(300, 'a');
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {"missing\\f.txt", ERROR_PATH_NOT_FOUND}, {"folder", ERROR_ACCESS_DENIED},
      {"bad|name.txt", ERROR_INVALID_NAME},     {"D:\\f.txt", ERROR_PATH_NOT_FOUND},
      {longName, ERROR_FILENAME_EXCED_RANGE},   {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters to keep the 300-character name out of the messages.
    SCOPED_TRACE(c.path.substr(0, 20));
    // OPEN_ALWAYS would create a missing file, so a failure here comes from the path itself.
    EXPECT_EQ(Open(c.path.c_str(), GENERIC_READ, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Windows refuses writing a read-only file to everyone; the superuser's
// open would succeed, so the layer checks the mode itself.
TEST(CreateFile, AReadOnlyFileOpensForReadingOnly) {
  ScratchFolder scratch;
  scratch.Write("locked.ini", "kept");
  std::filesystem::permissions(scratch.Path() / "locked.ini", std::filesystem::perms::owner_read);
  for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    SCOPED_TRACE(disposition);
    EXPECT_EQ(Open("locked.ini", GENERIC_WRITE, 0, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  HANDLE reader = Open("locked.ini", GENERIC_READ, 0, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // This comes after the four refused opens, two of which would have emptied the file: a refusal
  // must leave the content alone.
  EXPECT_EQ(ReadAll(reader), "kept");
  CloseHandle(reader);
  // The read-only attribute stands alone; FILE_ATTRIBUTE_NORMAL is not added to it.
  EXPECT_EQ(GetFileAttributesA("locked.ini"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// A path of 259 characters is used, one of 260 is too long. The folders keep
// each name within what Linux allows.
TEST(CreateFile, PathLengthLimitIsAtTwoHundredSixtyCharacters) {
  ScratchFolder scratch;
  // The folders take 100 + 1 + 100 + 1 = 202 characters, leaving names of 57 and 58, far below the
  // 255 bytes Linux allows for one name.
  const std::string folders = std::string(100, 'x') + "\\" + std::string(100, 'y') + "\\";
  // Writing this file creates both folders; without them the open would fail for a missing path
  // instead of the length.
  scratch.Write(std::string(100, 'x') + "/" + std::string(100, 'y') + "/keep", "");
  const struct {
    size_t length;
    bool opens;
    DWORD error;
  } cases[] = {{259, true, ERROR_SUCCESS}, {260, false, ERROR_FILENAME_EXCED_RANGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string path = folders + std::string(c.length - folders.size(), 'z');
    ASSERT_EQ(path.size(), c.length);
    SetLastError(ERROR_SUCCESS);
    HANDLE file = Open(path.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

// Names fold case where a character has a case: "A÷" finds "a÷", but ÷ and
// × (U+00F7, U+00D7) have none and stay two names.
TEST(CreateFile, CaseFoldingKeepsDivisionAndMultiplicationSignsApart) {
  ScratchFolder scratch;
  const char* divide = "a\x81\x80";    // a÷ in code page 932
  const char* divideUp = "A\x81\x80";  // A÷
  const char* multiply = "a\x81\x7E";  // a×
  HANDLE file = Open(divide, GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  file = Open(divideUp, GENERIC_READ, 0, OPEN_EXISTING);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  // U+00D7 and U+00F7 lie 0x20 apart, just like À and à, so folding that whole range by adding
  // 0x20 would find the ÷ file under this name.
  EXPECT_EQ(Open(multiply, GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(CreateFile, ReadsWritesSeeksAndSizes) {
  ScratchFolder scratch;
  HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  // Starts nonzero to show that the call writes the high half even when it is 0.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);
  // The write left the position at 11, so it has to go back before "world" can be read.
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  char text[16] = {};
  ASSERT_TRUE(ReadFile(file, text, 5, &done, nullptr));
  EXPECT_EQ(std::string(text, done), "world");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(file, text, 5, &done, nullptr));
  EXPECT_EQ(done, 0u);
  // 11 - 5 = 6, and one step back from there is 5. Going back 6 more would reach -1, which is
  // refused.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  LONG moveHigh = 0;
  EXPECT_EQ(SetFilePointer(file, 2, &moveHigh, FILE_BEGIN), 2u);
  // The file is cut at the current position, which the seek above set to 2.
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 2u);
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  SYSTEMTIME now{};
  GetSystemTime(&now);
  FILETIME nowTime{};
  SystemTimeToFileTime(&now, &nowTime);
  const auto pack = [](const FILETIME& t) { return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  // A signed difference, because the file's time may lie slightly after the system time read here.
  const int64_t age = static_cast<int64_t>(pack(nowTime) - pack(written));
  // 600 seconds in units of 100 ns, so ten minutes either way.
  EXPECT_LT(std::abs(age), 600ll * 10000000);  // written within the last minutes
  EXPECT_TRUE(CloseHandle(file));
  // Closing gives the handle up: a second close must be refused, not repeated.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Reading and writing are separate rights of the handle, fixed when it is opened, even if the
// file's mode would allow both.
TEST(CreateFile, AccessOfTheHandleIsChecked) {
  ScratchFolder scratch;
  scratch.Write("f", "abc");
  HANDLE reader = Open("f", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  DWORD done = 0;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reader);
  HANDLE writer = Open("f", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  char byte = 0;
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(writer);
}

// An open must pass both ways: the handles already open must share the access it asks for, and it
// must share the access they hold.
TEST(CreateFile, ShareModesHoldBetweenHandles) {
  ScratchFolder scratch;
  HANDLE writer = Open("log.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // A reader that lets the writer go on may open; a second writer may not.
  HANDLE reader = Open("log.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  // Refused because this reader shares only reading while a writer is open.
  EXPECT_EQ(Open("log.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // This one shares everything needed, but the first writer shares only reading.
  EXPECT_EQ(Open("log.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // A refused CREATE_ALWAYS must not empty the file behind the open handle.
  DWORD done = 0;
  WriteFile(writer, "kept", 4, &done, nullptr);
  // The sharing check has to come before the truncation, or the four bytes just written would be
  // lost.
  EXPECT_EQ(Open("log.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(scratch.Read("log.txt"), "kept");
  // Neither open handle shares deletion; once both are closed the same call succeeds.
  EXPECT_FALSE(DeleteFileA("log.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(reader);
  CloseHandle(writer);
  EXPECT_TRUE(DeleteFileA("log.txt"));
  EXPECT_FALSE(DeleteFileA("log.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Paths, NamesResolveWithoutRegardToCaseWhenTheExactNameIsMissing) {
  ScratchFolder scratch;
  scratch.Write("data/foo.txt", "foo");
  // On Linux these two names are separate files in one folder. Each exact spelling must reach its
  // own file, so the case-blind search may only be a fallback.
  scratch.Write("data/Sub/Bar.TXT", "Bar");
  scratch.Write("data/Sub/bar.txt", "bar");
  struct Case {
    const char* path;
    const char* content;
  } cases[] = {
      {"Data\\Foo.TXT", "foo"},      {"DATA/SUB/../foo.txt", "foo"},
      {"data\\Sub\\Bar.TXT", "Bar"},  // the exact name wins over the other spelling
      {"data\\Sub\\bar.txt", "bar"}, {"data\\sub\\bar.txt", "bar"},
  };
  for (const Case& c : cases) {
    HANDLE file = Open(c.path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(ReadAll(file), c.content) << c.path;
    CloseHandle(file);
  }
  // A new file takes the caller's spelling inside the folder found.
  HANDLE file = Open("DATA\\SUB\\New.Txt", GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(scratch.Exists("data/Sub/New.Txt"));
  // Folders are found without regard to case as well, and report the directory attribute alone.
  EXPECT_EQ(GetFileAttributesA("dAtA\\sUb"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Paths, JapaneseNamesAreCodePage932OnTheWindowsSide) {
  ScratchFolder scratch;
  const char name[] =
      "\x83\x65\x83\x58\x83\x67\\\x95\x5c.txt";  // "テスト\表.txt": 0x5C is a trail byte in 表
  // CreateFileA does not create folders, so this one has to exist first.
  ASSERT_TRUE(CreateDirectoryA("\x83\x65\x83\x58\x83\x67", nullptr));
  HANDLE file = Open(name, GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // On disk the name is UTF-8. Treating the trail byte 0x5C as a separator would have split 表 in
  // two.
  EXPECT_TRUE(scratch.Exists("テスト/表.txt"));
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA("\x83\x65\x83\x58\x83\x67\\*.txt", &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // The search converts the disk's name back to code page 932.
  EXPECT_STREQ(found.cFileName, "\x95\x5c.txt");
  FindClose(find);
}

TEST(Paths, FullPathsFoldDotsWithoutTouchingTheDisk) {
  ScratchFolder scratch;
  const std::string cwd = WindowsCwd(scratch);
  struct Case {
    const char* path;
    std::string full;
  } cases[] = {
      {"a\\b", cwd + "\\a\\b"},   {"a/../b/./c", cwd + "\\b\\c"},     {"data\\", cwd + "\\data\\"},
      {"\\x\\y", "C:\\x\\y"},     {"C:\\x\\..\\..\\y", "C:\\y"},      {"c:/mixed\\sep/", "c:\\mixed\\sep\\"},
      {"D:\\other", "D:\\other"}, {"name.txt. ", cwd + "\\name.txt"},
  };
  // None of these names exist. ".." stops at the drive's root, the drive letter keeps its case, a
  // closing separator stays, and dots and spaces at the end of a name are dropped.
  for (const Case& c : cases) EXPECT_EQ(FullPath(c.path), c.full) << c.path;
  char buffer[MAX_PATH];
  LPSTR filePart = nullptr;
  // On success the length leaves out the NUL; the size returned for a small buffer includes it.
  const DWORD length = GetFullPathNameA("dir\\file.ext", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(length, std::string(buffer).size());
  EXPECT_STREQ(filePart, "file.ext");
  EXPECT_EQ(GetFullPathNameA("dir\\file.ext", 4, buffer, nullptr), length + 1);  // too small: the size needed
}

TEST(Paths, CurrentFolderInWindowsForm) {
  ScratchFolder scratch;
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_EQ(std::string(buffer), WindowsCwd(scratch));
  EXPECT_EQ(length, std::string(buffer).size());
  // Three characters are too few, so the result is the size needed, NUL included.
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), length + 1);
  ASSERT_TRUE(CreateDirectoryA("Inner", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA("inner"));
  GetCurrentDirectoryA(MAX_PATH, buffer);
  // The path shows the folder's spelling on disk, "Inner", not the "inner" that was asked for.
  EXPECT_EQ(std::string(buffer), WindowsCwd(scratch) + "\\Inner");
  EXPECT_FALSE(SetCurrentDirectoryA("nowhere"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Folders, CreateRemoveAndAttributes) {
  ScratchFolder scratch;
  EXPECT_TRUE(CreateDirectoryA("log", nullptr));
  // Linux would allow both names side by side; here "LOG" meets the existing "log".
  EXPECT_FALSE(CreateDirectoryA("LOG", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last folder of a path is created, so the missing parent "a" is an error.
  EXPECT_FALSE(CreateDirectoryA("a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(CreateDirectoryExA(".\\", "userdata", nullptr));
  scratch.Write("log/x.txt", "x");
  EXPECT_EQ(GetFileAttributesA("log\\x.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("log\\y.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The two errors differ: above, the folder exists and the file is missing; here the folder
  // itself is missing.
  EXPECT_EQ(GetFileAttributesA("nolog\\y.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The folder still holds x.txt, and removal works only after that file is deleted.
  EXPECT_FALSE(RemoveDirectoryA("log"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(DeleteFileA("LOG\\X.TXT"));
  EXPECT_TRUE(RemoveDirectoryA("log"));
  EXPECT_EQ(GetFileAttributesA("log"), INVALID_FILE_ATTRIBUTES);
}

// Collects the names in the order the search gives them, which the sorting test depends on. No
// match gives an empty list.
std::vector<std::string> FindAll(const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first match, so the name is stored before the next
  // one is asked for.
  do names.push_back(found.cFileName);
  while (FindNextFileA(find, &found));
  // Read before FindClose, which may change the last error. It shows that the loop ended for lack
  // of matches and not for another reason.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST(Find, ListsMatchesSortedAsWindowsDoes) {
  ScratchFolder scratch;
  for (const char* name : {"b.csv", "A.csv", "vpd1.csv", "vpd2.CSV", "noext", "_skip.ysb"})
    scratch.Write(std::string("s/") + name, "12");
  scratch.Write("s/Sub/x", "");
  using Names = std::vector<std::string>;
  // "*.*" also matches "noext", which has no dot. '_' (0x5F) comes after 'V' (0x56), so the order
  // follows upper case, unlike _stricmp, which folds to lower.
  EXPECT_EQ(FindAll("s\\*.*"),
            (Names{".", "..", "A.csv", "b.csv", "noext", "Sub", "vpd1.csv", "vpd2.CSV", "_skip.ysb"}));
  EXPECT_EQ(FindAll("S\\vpd*.csv"), (Names{"vpd1.csv", "vpd2.CSV"}));
  // '?' stands for one character, so the vpd names do not match.
  EXPECT_EQ(FindAll("s\\?.CSV"), (Names{"A.csv", "b.csv"}));
  EXPECT_EQ(FindAll("s\\NOEXT"), (Names{"noext"}));
  WIN32_FIND_DATAA found{};
  ASSERT_NE(FindFirstFileA("s\\a.csv", &found), INVALID_HANDLE_VALUE);
  // The content written above is "12", two bytes.
  EXPECT_EQ(found.nFileSizeLow, 2u);
  EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  ASSERT_NE(FindFirstFileA("s\\sub", &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  // An existing folder without a match and a missing folder give different errors.
  EXPECT_EQ(FindFirstFileA("s\\*.bmp", &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("none\\*.*", &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(SearchPath, FindsAFileByNameAndExtension) {
  ScratchFolder scratch;
  scratch.Write("ss/snap_0001.bmp", "");
  char buffer[MAX_PATH];
  LPSTR filePart = nullptr;
  // The extension is added because the name has none. With no folder list given, the name is found
  // from the current folder.
  const DWORD length = SearchPathA(nullptr, "ss\\snap_0001", ".bmp", MAX_PATH, buffer, &filePart);
  EXPECT_EQ(std::string(buffer), WindowsCwd(scratch) + "\\ss\\snap_0001.bmp");
  EXPECT_EQ(length, std::string(buffer).size());
  EXPECT_STREQ(filePart, "snap_0001.bmp");
  // The name already has an extension, so ".png" is ignored and the same file, with the same
  // length, is found.
  EXPECT_EQ(SearchPathA(nullptr, "ss\\snap_0001.bmp", ".png", MAX_PATH, buffer, nullptr), length);
  // Five characters are too few, so the result is the size needed with the NUL.
  EXPECT_EQ(SearchPathA(nullptr, "ss\\snap_0001", ".bmp", 5, buffer, nullptr), length + 1);
  EXPECT_EQ(SearchPathA(nullptr, "ss\\snap_0002", ".bmp", MAX_PATH, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Folders are separated by semicolons. The missing first one is passed over, and the file is
  // found in the second although its case differs.
  const std::string folders = "nowhere;" + WindowsCwd(scratch) + "\\ss";
  EXPECT_GT(SearchPathA(folders.c_str(), "SNAP_0001.BMP", nullptr, MAX_PATH, buffer, nullptr), 0u);
}

}  // namespace
