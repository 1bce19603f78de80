// The engine's input chain on the headless host, stepped by hand: a focused
// window, the input object, the key-state manager, the test clock.
#pragma once

#include "Dx8_CNDxInput.h"
#include "Dx8_CNKeyMapManager.h"
#include "InputWindow.h"

#include <layer/clock.h>

class InputSteps {
 public:
  explicit InputSteps(uint32_t startMs = 100000) {
    layer::UseTestClock(true);
    layer::SetTestClock(startMs);
    m_input.Create(nullptr, m_window.Handle(), false);
    m_keyMapMan.Init(m_window.Handle(), &m_input);
  }
  ~InputSteps() {
    m_input.Release();
    layer::UseTestClock(false);
  }
  InputSteps(const InputSteps&) = delete;
  InputSteps& operator=(const InputSteps&) = delete;

  // Moves the clock, delivers window input, samples one step.
  void Step(uint32_t elapsedMs = 16) {
    layer::AdvanceTestClock(elapsedMs);
    InputWindow::Pump();
    m_keyMapMan.Update();
  }
  // The mouse at a client point of the window.
  void MoveMouse(int x, int y) { layer::headless::MouseMove(m_window.Handle(), x, y); }

  HWND Window() const { return m_window.Handle(); }
  qvk::CNKeyMapManager& KeyMapMan() { return m_keyMapMan; }
  const uint8_t* Keys() const { return m_keyMapMan.GetCurrentState().m_byKeyState; }

 private:
  InputWindow m_window;
  qvk::CNDxInput m_input{64, 64, 64, 64};
  qvk::CNKeyMapManager m_keyMapMan;
};
