// Scripts for the script machine's tests: assembled listings loaded as
// CScriptInfo, raw instruction words, and a native object that records its
// calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Event/CExFunc.h"
#include "Event/CIntpret.h"
#include "Event/CScriptInfo.h"
#include "YsbAssembler.h"

namespace eventtest {

inline std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

inline std::unique_ptr<CScriptInfo> Script(const std::string& listing, const char* path = "test.ysb") {
  auto script = std::make_unique<CScriptInfo>();
  EXPECT_TRUE(script->LoadBytes(path, Bytes(zorvtest::AssembleYsb(listing))));
  return script;
}

// A script of raw words after the header (code at 32, empty tables at the end).
inline std::unique_ptr<CScriptInfo> RawScript(const std::vector<uint32_t>& words) {
  std::string bytes(32, '\0');
  bytes.replace(0, 3, "YSC");
  auto put = [&](size_t at, uint32_t v) {
    if (bytes.size() < at + 4) bytes.resize(at + 4, '\0');
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(8, 32);
  for (size_t i = 0; i < words.size(); ++i) put(32 + 4 * i, words[i]);
  put(24, static_cast<uint32_t>(bytes.size()));
  put(28, static_cast<uint32_t>(bytes.size()));
  auto script = std::make_unique<CScriptInfo>();
  EXPECT_TRUE(script->LoadBytes("raw.ysb", Bytes(bytes)));
  return script;
}

// Records each call: its index, its first two arguments as numbers and
// argument 0 as a text; native 1 yields, native 2 waits 1,000 ms and yields.
class RecordingExFunc : public CExFunc {
 public:
  struct Call {
    uint32_t index;
    int32_t a, b;
    std::string text;
  };
  bool Start() override { return m_bStart; }
  bool CallNative(uint32_t dwIndex) override {
    m_Calls.push_back({dwIndex, GetArg(2, 0), GetArg(2, 1), GetStringArg(1, 0)});
    m_nResult = m_nNextResult;
    if (dwIndex == 2) m_pIntpret->SetWait(1000);
    return dwIndex == 1 || dwIndex == 2;
  }
  bool IsBusy() override { return m_bBusy; }

  std::vector<Call> m_Calls;
  int32_t m_nNextResult = 0;
  bool m_bBusy = false;
  bool m_bStart = true;
};

// The stack from the bottom, up to the top.
inline std::vector<int32_t> StackOf(const CIntpret& in) {
  std::vector<int32_t> values;
  for (size_t i = 0; i < in.GetStackTop(); ++i) values.push_back(in.StackAt(i));
  return values;
}

}  // namespace eventtest
