/*
 * Exercises the Windows calls for modules, version numbers, debug text, process exit and global
 * memory blocks. Modules under test are registered by name through the layer first; a registered
 * module has no handle until LoadLibraryA loads it, and each load is matched by one FreeLibrary.
 * Debug text is collected only while capture is switched on, so the test that switches it on also
 * switches it off for the tests after it.
 */
#include <win32.h>

#include <layer/debug_output.h>
#include <layer/modules.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int WINAPI Add(int a, int b) {
  return a + b;
}

TEST(Modules, RegisteredPseudoModulesLoadAndExport) {
  // The name is registered in mixed case and then looked up in other cases, with a folder in front
  // and without the extension; all of these lead to the same module.
  layer::RegisterModule("Test_Lib.DLL", {{"Add", layer::ExportOf(&Add)}});
  EXPECT_EQ(GetModuleHandleA("test_lib.dll"), nullptr);  // not loaded yet
  HMODULE module = LoadLibraryA("C:\\Windows\\TEST_LIB");
  ASSERT_NE(module, nullptr);
  EXPECT_GE(reinterpret_cast<uintptr_t>(module), 32u);  // below 32 would read as a failure
  EXPECT_EQ(LoadLibraryA("test_lib.dll"), module);
  EXPECT_EQ(GetModuleHandleA("TEST_LIB.dll"), module);
  auto add = layer::ProcAs<int(WINAPI*)(int, int)>(GetProcAddress(module, "Add"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(GetProcAddress(module, "add"), nullptr);  // export names keep their case
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // A function asked for by ordinal is not found either, since the module was registered with
  // names only.
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(1)), nullptr);
  char name[MAX_PATH];
  // 12 is the length of "test_lib.dll" without its NUL; the name comes back in lower case although
  // it was registered as "Test_Lib.DLL".
  EXPECT_EQ(GetModuleFileNameA(module, name, sizeof name), 12u);
  EXPECT_STREQ(name, "test_lib.dll");
  // Two LoadLibraryA calls succeeded, so two frees succeed and the third fails. The
  // GetModuleHandleA calls added no reference, and after the last free the old handle finds no
  // exports.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetProcAddress(module, "Add"), nullptr);
  EXPECT_EQ(LoadLibraryA("RICHED32.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, TheProgramItself) {
  HMODULE program = GetModuleHandleA(nullptr);
  EXPECT_NE(program, nullptr);
  char name[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(name, 3), "C:\\");
  EXPECT_NE(std::string(name).find("test_platform_kernel"), std::string::npos);
  // Four bytes hold "C:\" and its NUL. A cut name returns the buffer size, 4, rather than the 3
  // characters stored, so a caller can tell it from a complete name.
  EXPECT_EQ(GetModuleFileNameA(program, name, 4), 4u);  // cut and terminated
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(name, "C:\\");
}

TEST(System, ReportsWindowsNt51) {
  const DWORD version = GetVersion();
  // A clear top bit marks the NT family; the low word holds the major version in its low byte and
  // the minor one in its high byte, so 5.1 reads as 0x0105.
  EXPECT_EQ(version & 0x80000000u, 0u);
  EXPECT_EQ(LOBYTE(LOWORD(version)), 5);
  EXPECT_EQ(HIBYTE(LOWORD(version)), 1);
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  // The size field tells the call which structure it was given; 12 matches none, so the call
  // fails.
  info.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExA(&info));
}

TEST(System, DebugOutputCanBeCaptured) {
  layer::CaptureDebugOutput(true);
  OutputDebugStringA("B.3\n");
  OutputDebugStringA("\x83\x65\x83\x58\x83\x67");  // テスト in code page 932
  OutputDebugStringW(u"語\n");
  OutputDebugStringA(nullptr);
  // Narrow text is converted from code page 932 and wide text from UTF-16 into one string, in call
  // order, and the null pointer adds nothing. Taking the text also empties the store, as the next
  // line shows.
  EXPECT_EQ(layer::TakeDebugOutput(), "B.3\nテスト語\n");
  EXPECT_EQ(layer::TakeDebugOutput(), "");
  layer::CaptureDebugOutput(false);
}

// Without a debugger following the process the text goes nowhere, as on
// Windows: the terminal shows no build line.
TEST(System, DebugOutputWithoutADebuggerShowsNothing) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  OutputDebugStringA("B.1\n");
  OutputDebugStringW(u"語\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(System, ExitProcessEndsWithTheCode) {
  // The statement runs in a child process of the test, so ending the process does not end the test
  // run.
  EXPECT_EXIT(ExitProcess(3), testing::ExitedWithCode(3), "");
}

TEST(GlobalMemory, FixedAndMovableBlocks) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);  // a fixed block's handle is its address
  EXPECT_EQ(static_cast<char*>(fixed)[15], 0);
  EXPECT_EQ(GlobalSize(fixed), 16u);
  EXPECT_EQ(GlobalFree(fixed), nullptr);

  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 6);
  ASSERT_NE(movable, nullptr);
  char* data = static_cast<char*>(GlobalLock(movable));
  ASSERT_NE(data, nullptr);
  // Locks are counted: this second lock makes two, so the first unlock returns TRUE with one left
  // and the second returns FALSE because the count reached zero.
  EXPECT_EQ(GlobalLock(movable), data);
  std::memcpy(data, "hello", 6);
  EXPECT_TRUE(GlobalUnlock(movable));
  // A marker value, so that the NO_ERROR checked below must have been set by GlobalUnlock. That
  // code is what separates a last unlock from an unlock of a block that was not locked, as both
  // return FALSE.
  SetLastError(99);
  EXPECT_FALSE(GlobalUnlock(movable));  // the last unlock
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  // The contents outlive the unlocked state, and the block is then freed while this lock is still
  // held.
  EXPECT_STREQ(static_cast<char*>(GlobalLock(movable)), "hello");
  EXPECT_EQ(GlobalFree(movable), nullptr);
  EXPECT_EQ(GlobalFree(movable), movable);  // freed twice: the handle comes back
  EXPECT_EQ(GlobalLock(movable), nullptr);
}

}  // namespace
