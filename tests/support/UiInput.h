// The UI key mapper over the headless input chain: the twenty key maps the
// UI system reads (mouse buttons, modifiers, editing and arrow keys), and
// one-frame steps with scripted mouse and keys.
#pragma once

#include "InputSteps.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Sys_TNref_ptr.h>
#include <dinput.h>
#include <layer/headless_input.h>

class UiInput {
 public:
  UiInput() {
    static const qvk::NKeyMapDef kUiKeys[] = {
        {0, qvk::NDIKEX_MSBTNL, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
        {1, qvk::NDIKEX_MSBTNL + 1, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
        {2, qvk::NDIKEX_MSBTNL + 2, qvk::NKEYMOD_ANY, qvk::NKEYMAP_OPT_DBLCLK, nullptr},
        {3, qvk::NDIKEX_CTRL, qvk::NKEYMOD_ANY, 0, nullptr},
        {4, qvk::NDIKEX_SHIFT, qvk::NKEYMOD_ANY, 0, nullptr},
        {5, qvk::NDIKEX_ALT, qvk::NKEYMOD_ANY, 0, nullptr},
        {6, DIK_RETURN, qvk::NKEYMOD_ANY, 0, nullptr},
        {7, DIK_ESCAPE, qvk::NKEYMOD_ANY, 0, nullptr},
        {8, 0x0F, qvk::NKEYMOD_ANY, 0, nullptr},   // Tab
        {9, 0xD3, qvk::NKEYMOD_ANY, 0, nullptr},   // Delete
        {10, 0x0E, qvk::NKEYMOD_ANY, 0, nullptr},  // Backspace
        {11, DIK_UP, qvk::NKEYMOD_ANY, 0, nullptr},
        {12, DIK_DOWN, qvk::NKEYMOD_ANY, 0, nullptr},
        {13, DIK_LEFT, qvk::NKEYMOD_ANY, 0, nullptr},
        {14, DIK_RIGHT, qvk::NKEYMOD_ANY, 0, nullptr},
        {15, 0xC7, qvk::NKEYMOD_ANY, 0, nullptr},  // Home
        {16, 0xCF, qvk::NKEYMOD_ANY, 0, nullptr},  // End
        {17, 0xC9, qvk::NKEYMOD_ANY, 0, nullptr},  // Page Up
        {18, 0xD1, qvk::NKEYMOD_ANY, 0, nullptr},  // Page Down
        {19, 0xD2, qvk::NKEYMOD_ANY, 0, nullptr},  // Insert
        {-1, 0, 0, 0, nullptr},
    };
    m_mapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    m_mapper->Create(&m_steps.KeyMapMan(), kUiKeys, nullptr);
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

 private:
  InputSteps m_steps;
  qvk::CNKeyMapperManager m_manager{&m_steps.KeyMapMan()};
  qvk::TNref_ptr<qvk::CNKeyMapper> m_mapper;
};
