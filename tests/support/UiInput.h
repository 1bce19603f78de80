// The UI key mapper over the headless input chain: the twenty key maps the
// UI system reads (mouse buttons, modifiers, editing and arrow keys), and
// one-frame steps with scripted mouse and keys.
#pragma once

#include "InputSteps.h"
#include "UiKeyMaps.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Sys_TNref_ptr.h>
#include <dinput.h>
#include <layer/headless_input.h>

class UiInput {
 public:
  UiInput() {
    m_mapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    m_mapper->Create(&m_steps.KeyMapMan(), UiKeyMaps(), nullptr);
    m_manager.AddKeyMapper(3, m_mapper);
    Step();
  }

  // One frame of input; the long default step keeps presses apart from double clicks.
  void Step(uint32_t elapsedMs = 1000) {
    m_steps.Step(elapsedMs);
    m_manager.UpdateAll(0);
  }
  void MoveTo(int x, int y) { m_steps.MoveMouse(x, y); }
  // button 0 left, 1 right, 2 middle
  void Button(int button, bool down) { layer::headless::DeviceMouseButton(button, down); }
  void Key(BYTE dik, bool down) { layer::headless::DeviceKey(dik, down); }
  void Wheel(int delta) { layer::headless::DeviceMouseWheel(delta); }
  qvk::CNKeyMapper* Mapper() { return m_mapper.Get(); }
  // The focused window the input arrives at.
  HWND Window() const { return m_steps.Window(); }
  // Back to the foreground after another window took it (a windowed device
  // shows and activates its window when it is made).
  void TakeFocus() {
    SetForegroundWindow(Window());
    SetFocus(Window());
    Step();
  }

 private:
  InputSteps m_steps;
  qvk::CNKeyMapperManager m_manager{&m_steps.KeyMapMan()};
  qvk::TNref_ptr<qvk::CNKeyMapper> m_mapper;
};
