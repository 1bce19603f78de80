// The open verb on web addresses: xdg-open gets the address as one argument.
#include <shellapi.h>

#include <gtest/gtest.h>

#include "../../support/FakeOpener.h"

namespace {

using zorvtest::FakeOpener;

// ShellExecuteA returns a number dressed as an HINSTANCE: above 32 means success, and a lower
// value is an error code such as SE_ERR_NOASSOC.
INT_PTR Code(HINSTANCE result) {
  return reinterpret_cast<INT_PTR>(result);
}

TEST(ShellExecuteTest, AWebAddressGoesToXdgOpenAsOneArgument) {
  FakeOpener opener(true);
  // A shell would split or expand the space, semicolon, ampersand, $(id) and quotes, so the
  // address must come out byte for byte.
  const char* address = "https://example.test/members/?a=1;touch x&b=$(id) 'q'";
  EXPECT_GT(Code(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(opener.Arguments(), std::string(address) + "\n");
}

TEST(ShellExecuteTest, WithoutAnOpenerOrForAnythingElseItFailsAsWithNoAssociation) {
  {
    // The inner scope destroys this opener before the next one is built.
    FakeOpener opener(false);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "https://example.test/", nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
  }
  FakeOpener opener(true);
  // An opener exists from here on, so the verb, the path or the null address alone causes each
  // failure.
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "edit", "https://example.test/", nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "/etc/passwd", nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_NOASSOC);
}

}  // namespace
