#include "AssertRecorder.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

// Assertion texts are source text (UTF-8) or already in the code page; the
// recorder keeps them as UTF-8 so that tests can name them as written.
std::string AsUtf8(const char* text) {
  if (text == nullptr) return std::string();
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) != 0) return text;
  std::u16string wide = qvk::NToWString(text);
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return text;
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(size) - 1);
  return utf8;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Report {
  std::string message;
  std::string condition;
  std::string file;
  int line = 0;
  bool claimed = false;

  std::string Describe() const {
    std::ostringstream text;
    text << file << "(" << line << "): " << condition;
    if (!message.empty()) text << " — " << message;
    return text.str();
  }
  bool Matches(const std::string& text) const {
    return text == condition || text == BaseName(file) + ": " + condition ||
           (!message.empty() && message.find(text) != std::string::npos);
  }
};

struct Expectation {
  std::string text;
  int count;
};

// Reports can come from any thread (the file loader, servers under test).
std::mutex g_lock;
std::vector<Report> g_reports;
std::vector<Expectation> g_expected;

void Observe(const char* message, const char* condition, const char* file, int line) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_reports.push_back({AsUtf8(message), AsUtf8(condition), file ? file : "", line});
}

// Claims the reports that match each expectation, in the order declared.
std::vector<std::string> CheckExpectations() {
  std::vector<std::string> faults;
  for (const Expectation& expected : g_expected) {
    int seen = 0;
    for (Report& report : g_reports) {
      if (report.claimed || !report.Matches(expected.text)) continue;
      if (expected.count != kOneOrMore && seen == expected.count) break;
      report.claimed = true;
      ++seen;
    }
    bool enough = expected.count == kOneOrMore ? seen > 0 : seen == expected.count;
    if (!enough) {
      std::ostringstream text;
      text << "expected assertion report \"" << expected.text << "\" came " << seen << " time(s), not "
           << (expected.count == kOneOrMore ? std::string("one or more") : std::to_string(expected.count));
      faults.push_back(text.str());
    }
  }
  for (const Report& report : g_reports) {
    if (!report.claimed) faults.push_back("unexpected assertion report: " + report.Describe());
  }
  return faults;
}

class Listener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> hold(g_lock);
    g_reports.clear();
    g_expected.clear();
  }
  // End events run in reverse order of the listeners: this one, added after
  // the printer, reports before the printer shows the result.
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::vector<std::string> faults;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      faults = CheckExpectations();
      g_reports.clear();
      g_expected.clear();
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }
};

}  // namespace

void ExpectAssert(const std::string& text, int count) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_expected.push_back({text, count});
}

void InstallAssertRecorder() {
  qvk::NSetAssertObserver(&Observe);
  ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

}  // namespace testsupport
