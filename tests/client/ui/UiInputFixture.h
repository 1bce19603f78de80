// A UI system driven by scripted mouse and keys through the UI key mapper,
// and a window that writes its mouse events to a list.
#pragma once

#include "UiInput.h"
#include "UiTestWindows.h"

#include <gtest/gtest.h>

namespace uitest {

// Writes its mouse events (client coordinates) to the log and answers as told.
class MouseWindow : public LogWindow {
 public:
  using LogWindow::LogWindow;
  int OnButtonDown(uint32_t b, uint32_t, int x, int y) override { return Event("down", b, x, y); }
  int OnButtonUp(uint32_t b, uint32_t, int x, int y) override { return Event("up", b, x, y); }
  int OnButtonDblClk(uint32_t b, uint32_t, int x, int y) override { return Event("dbl", b, x, y); }
  int OnMouseWheel(uint32_t, int x, int y, int delta) override { return Event("wheel", delta, x, y); }
  int OnMouseMove(uint32_t, int x, int y) override {
    ++m_moves;
    m_lastMove = {x, y};
    return m_answer;
  }
  int OnContextMenu(uint32_t, int x, int y) override { return Event("menu", 0, x, y); }

  int m_answer = 1;
  int m_moves = 0;
  POINT m_lastMove{0, 0};
  std::vector<std::string> m_events;
  bool m_closeOnDown = false;

 private:
  int Event(const char* what, int word, int x, int y) {
    m_events.push_back(std::string(what) + " " + std::to_string(word) + " " + std::to_string(x) + "," +
                       std::to_string(y));
    if (m_closeOnDown && what == std::string("down")) SendMessage(this, 2, 0, 0, 0);
    return m_answer;
  }
};

class UiInputFixture : public ::testing::Test, public uitest::UiFixture {
 protected:
  MouseWindow* MakeMouse(const std::string& name, CGWBase* parent, RECT rc, uint32_t style = GWS_VISIBLE) {
    m_owned.push_back(std::make_unique<MouseWindow>(name, &m_log));
    MouseWindow* w = m_owned.back().get();
    EXPECT_TRUE(w->Create(&Ui(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, style, 0,
                          parent, nullptr, 0, 0, 0));
    return w;
  }
  // Presses and releases a button at a point over two frames; answers the second frame's flags.
  uint32_t Click(int x, int y, int button = 0) {
    m_input.MoveTo(x, y);
    m_input.Button(button, true);
    Frame();
    m_input.Button(button, false);
    return Frame();
  }
  // One frame of ms milliseconds with the mouse at pt, and the left button going down or up in it.
  void FrameAt(POINT pt, uint32_t ms = 16) {
    m_input.MoveTo(pt.x, pt.y);
    m_input.Step(ms);
    Ui().ProcessInput(m_input.Mapper(), false, 0);
  }
  void Press(POINT pt, uint32_t ms = 16) {
    m_input.Button(0, true);
    FrameAt(pt, ms);
  }
  void Release(POINT pt) {
    m_input.Button(0, false);
    FrameAt(pt);
  }
  uint32_t Frame() {
    m_input.Step();
    return Ui().ProcessInput(m_input.Mapper(), false, 0);
  }
  ~UiInputFixture() override {
    // The tree goes before the window objects.
    Ui().Term();
  }

  UiInput m_input;
  std::vector<std::unique_ptr<MouseWindow>> m_owned;
};

}  // namespace uitest
