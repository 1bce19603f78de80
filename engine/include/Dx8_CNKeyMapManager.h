// The key states of every advancing step: sampled once per step from the
// input object, with the keys that went down or up, when each key was last
// pressed and seen down, mouse double clicks, and per key the modifier
// combinations that key mappers bound to it.
#pragma once

#include "Dx8_CNDxInput.h"

#include <cstdint>

namespace qvk {

// One sampled input state.
struct NKeyStateBuffer {
  uint8_t m_byKeyState[NDIKEX_MAX];
  NMouseState m_MouseState;
  NJoystickState m_JoystickState[64];
  int32_t m_nJoystick;
};

// A mouse button's double-click sequence.
struct NMouseDblClk {
  uint8_t m_byResult;  // 0x80 in the step a double click completed
  uint8_t m_byPhase;   // 0 idle, 1 pressed, 2 released, 3 pressed again
  uint8_t m_byState;   // the key byte seen at the first press
  uint32_t m_dwPressTime;
  int32_t m_nX;
  int32_t m_nY;
};

// Modifier flags of bindings.
constexpr uint16_t NKEYMOD_SHIFT = 1;
constexpr uint16_t NKEYMOD_CTRL = 2;
constexpr uint16_t NKEYMOD_ALT = 4;
constexpr uint16_t NKEYMOD_ANY = 8;  // the binding ignores modifier keys

// The modifier sets bound to one key, each with how many bindings use it.
struct NKeyCnf {
  struct Pair {
    uint16_t m_wFlags;
    uint16_t m_wCount;
  };
  int16_t m_nKeyRegNum;
  Pair m_Pair[10];
};

class CNKeyMapManager {
 public:
  static constexpr int kMouseButtons = 5;

  CNKeyMapManager();
  CNKeyMapManager(const CNKeyMapManager&) = delete;
  CNKeyMapManager& operator=(const CNKeyMapManager&) = delete;

  // Binds the window and the input object, reads the system's double-click
  // and keyboard-repeat settings, forgets registrations, then Reset.
  void Init(HWND hWnd, CNDxInput* pDxInput);
  // Zero states, times from now; registrations stay.
  void Reset();
  // Samples the input: once per step that advances the clock.
  void Update();

  // The buffer of the current state (0 or 1); -1 before the first reset.
  int32_t GetKeyMapStateID() const { return m_nKeyMapStateID; }
  // The input was sampled since the last reset.
  bool HasSampled() const { return m_bSampled; }
  const NKeyStateBuffer& GetKeyStateBuffer(int32_t nID) const { return m_KeyState[nID]; }
  // The current state (readers call this once GetKeyMapStateID is 0 or more).
  const NKeyStateBuffer& GetCurrentState() const {
    return m_KeyState[m_nKeyMapStateID < 0 ? 0 : m_nKeyMapStateID];
  }
  const uint8_t* GetTrigger() const { return m_byTrigger; }
  // The input went down between the previous sample and the latest (only
  // the low 16 bits of the id count); an id past the inputs throws int -1.
  bool IsKeyOn(uint32_t dwInput) const {
    const uint16_t wInput = static_cast<uint16_t>(dwInput);
    if (wInput >= NDIKEX_MAX) throw -1;
    return m_byTrigger[wInput] != 0;
  }
  const uint8_t* GetRelease() const { return m_byRelease; }
  const uint32_t* GetPressTime() const { return m_dwPressTime; }
  const uint32_t* GetDownTime() const { return m_dwDownTime; }
  uint32_t GetCurTime() const { return m_dwCurTime; }
  // The double-click result (0x80 or 0) of a mouse-button code 260..264.
  uint8_t GetMouseDblClk(uint16_t wKey) const;

  uint32_t GetDblClkTime() const { return m_dwDblClkTime; }
  uint32_t GetRepeatDelay() const { return m_dwRepeatDelay; }
  uint32_t GetRepeatInterval() const { return m_dwRepeatInterval; }
  int32_t GetDblClkWidth() const { return m_nDblClkWidth; }
  int32_t GetDblClkHeight() const { return m_nDblClkHeight; }

  // A press at (nPressX, nPressY) is near the mouse at (nX, nY) for a double
  // click: from half the double-click rectangle before it to a whole one after.
  bool IsNearPress(int32_t nPressX, int32_t nPressY, int32_t nX, int32_t nY) const;

  // The keyboard repeat settings in milliseconds.
  static uint32_t RepeatDelayOf(uint32_t nSetting);
  static uint32_t RepeatIntervalOf(uint32_t nSetting);

  // Counts a binding of the key with the modifier set (bindings with
  // NKEYMOD_ANY are not counted).
  void RegisterKeyCnf(uint16_t wKey, uint16_t wFlags);
  void UnregisterKeyCnf(uint16_t wKey, uint16_t wFlags);
  const NKeyCnf& GetKeyCnf(uint16_t wKey) const;
  // The press and down times restart at 0.
  void ClearTimeTables();

  // The window with the keyboard focus is the input's window.
  bool HasFocus() const;
  // The mouse lies in the window's client area and, when asked, over no
  // visible and enabled child window.
  bool IsMouseInClient(bool bCheckChildren) const;

 private:
  void UpdateDblClk(uint16_t wKey, NMouseDblClk& r, const NKeyStateBuffer& state);
  static uint16_t CheckedKey(uint16_t wKey);

  CNDxInput* m_pDxInput = nullptr;
  HWND m_hWnd = nullptr;
  int32_t m_nKeyMapStateID = -1;
  bool m_bSampled = false;
  NKeyStateBuffer m_KeyState[2];
  NMouseDblClk m_MouseDblClk[kMouseButtons];
  uint8_t m_byTrigger[NDIKEX_MAX];
  uint8_t m_byRelease[NDIKEX_MAX];
  uint32_t m_dwPressTime[NDIKEX_MAX];
  uint32_t m_dwDownTime[NDIKEX_MAX];
  uint32_t m_dwStartTime = 0;
  uint32_t m_dwCurTime = 0;
  uint32_t m_dwDblClkTime = 0;
  uint32_t m_dwRepeatDelay = 0;
  uint32_t m_dwRepeatInterval = 0;
  int32_t m_nDblClkWidth = 0;
  int32_t m_nDblClkHeight = 0;
  NKeyCnf m_KeyCnf[NDIKEX_MAX];
};

}  // namespace qvk
