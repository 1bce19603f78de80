// An owner window that writes each notification it receives as "code a b c"
// (values as signed 32-bit numbers) and answers as a test tells it.
#pragma once

#include "CGWBase.h"
#include "CGWUISystem.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {

class NoteOwner : public CGWBase {
 public:
  // A visible top-level window whose client area starts at (100, 100), 300 x 200.
  bool CreateOn(CGWUISystem& ui) {
    return Create(&ui, nullptr, 100, 100, 300, 200, GWS_VISIBLE, 0, ui.GetDesktop(), nullptr, 0, 0, 0);
  }
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    m_notes.push_back(std::to_string(code) + " " + Signed(a) + " " + Signed(b) + " " + Signed(c));
    m_lastSender = sender;
    return m_answer ? m_answer(code, a, b, c) : 0;
  }
  static std::string Signed(uintptr_t v) { return std::to_string(static_cast<int32_t>(v)); }

  std::vector<std::string> m_notes;
  CGWBase* m_lastSender = nullptr;
  // The answer to a notification (code, a, b, c); 0 without one.
  std::function<int(uint32_t, uintptr_t, uintptr_t, uintptr_t)> m_answer;
};

}  // namespace uitest
