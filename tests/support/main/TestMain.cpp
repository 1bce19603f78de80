// The main of every test program: GoogleTest with the assertion recorder.
#include "AssertRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Sanitizer settings for every run, ctest or by hand: leaks are checked and
// the first undefined behaviour ends the test.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  testsupport::InstallAssertRecorder();
  return RUN_ALL_TESTS();
}
