// The engine's reader of the keyboard, the mouse and game controllers over
// DirectInput 8: every read becomes one table of extended key states (293
// codes), the mouse record and one record per joystick.
#pragma once

#include <dinput.h>

#include <cstdint>
#include <vector>

namespace qvk {

// Extended key codes: 1..255 scan codes, then the combined modifiers, the
// mouse buttons and joystick 0's directions and buttons.
constexpr uint16_t NDIKEX_NONE = 0;
constexpr uint16_t NDIKEX_ENTER = 256;
constexpr uint16_t NDIKEX_SHIFT = 257;
constexpr uint16_t NDIKEX_CTRL = 258;
constexpr uint16_t NDIKEX_ALT = 259;
constexpr uint16_t NDIKEX_MSBTNL = 260;  // mouse buttons 0..4 follow in order
constexpr uint16_t NDIKEX_JS1_UP = 265;
constexpr uint16_t NDIKEX_JS1_DOWN = 266;
constexpr uint16_t NDIKEX_JS1_RIGHT = 267;
constexpr uint16_t NDIKEX_JS1_LEFT = 268;
constexpr uint16_t NDIKEX_JS1_UP2 = 269;     // slider 0 negative
constexpr uint16_t NDIKEX_JS1_DOWN2 = 270;   // slider 0 positive
constexpr uint16_t NDIKEX_JS1_RIGHT2 = 271;  // Rz positive
constexpr uint16_t NDIKEX_JS1_LEFT2 = 272;   // Rz negative
constexpr uint16_t NDIKEX_JS1_UP3 = 273;     // hat 0
constexpr uint16_t NDIKEX_JS1_DOWN3 = 274;
constexpr uint16_t NDIKEX_JS1_RIGHT3 = 275;
constexpr uint16_t NDIKEX_JS1_LEFT3 = 276;
constexpr uint16_t NDIKEX_JS1_BTN1 = 277;  // buttons 1..16 follow in order
constexpr uint16_t NDIKEX_MAX = 293;

// Cursor in the input window's client coordinates, motion since the last
// read, wheel delta.
struct NMouseState {
  int32_t x;
  int32_t y;
  int32_t dx;
  int32_t dy;
  int32_t wheel;
};

// Axes in -128..128; the hat in hundredths of a degree, 0xFFFFFFFF centred.
struct NJoystickState {
  int32_t x;
  int32_t y;
  int32_t rz;
  int32_t slider;
  uint32_t pov;
};

class CNDxInput {
 public:
  // Joystick places and the event-buffer lengths of the three device kinds.
  CNDxInput(int32_t nJoystickMax, uint32_t nKeyboardBufferLen, uint32_t nMouseBufferLen,
            uint32_t nJoystickBufferLen);
  CNDxInput(const CNDxInput&) = delete;
  CNDxInput& operator=(const CNDxInput&) = delete;

  // Frees the lists; Release must have given the devices back.
  virtual ~CNDxInput();
  // Creates the devices for the window and acquires them: 0, or 0x80000001
  // (DirectInput), 0x80000002 (keyboard), 0x80000003 (mouse).
  virtual int32_t Create(HINSTANCE hInstance, HWND hWnd, bool bWheelByMessage);
  // Gives back every device and DirectInput.
  virtual void Release();
  // Releases the joysticks and enumerates them again.
  virtual int32_t ResetJoysticks();
  // While set, reads give an all-zero state.
  virtual void SetSuspend(bool bSuspend);
  virtual void SetUserValue(uint32_t dwValue);
  // The coming reads that only flush the buffers.
  virtual void SetFlushFrames(uint32_t nCount);
  virtual void EnableBuffering();
  virtual void DisableBuffering();
  virtual int32_t Acquire();
  virtual int32_t Unacquire();
  // Reads and drops every buffered event.
  virtual void FlushBuffers();
  // One read of every device into the key table, the mouse record and the
  // joystick records.
  virtual void GetState(uint8_t* pbyKeyStateTbl, int32_t nKeyStateTblMax, NMouseState* pMouseState,
                        NJoystickState* pJoystickState, int32_t nJoystickStateMax, int32_t* pnJoystick);
  // Acquisition with activation and focus; the wheel from messages. Always 0.
  virtual LRESULT MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // The joystick at an index below m_nJoystick, or null.
  IDirectInputDevice8A* GetJoystickDevice(int32_t nIndex) const;
  void SetJoystickMax(int32_t nCount);
  int32_t GetJoystickCount() const { return m_DIContainer.m_nJoystick; }
  HWND GetWindow() const { return m_hWnd; }
  uint32_t GetUserValue() const { return m_dwUserValue; }
  int32_t GetMouseTotalX() const { return m_nMouseTotalX; }
  int32_t GetMouseTotalY() const { return m_nMouseTotalY; }

 private:
  struct DIContainer {
    IDirectInput8A* m_pDI = nullptr;
    IDirectInputDevice8A* m_pDIDeviceKeyboard = nullptr;
    IDirectInputDevice8A* m_pDIDeviceMouse = nullptr;
    std::vector<IDirectInputDevice8A*> m_pDIDeviceJoystick;
    int32_t m_nJoystickMax = 0;
    int32_t m_nJoystick = 0;
  };

  static BOOL CALLBACK EnumJoystick(LPCDIDEVICEINSTANCEA pInstance, LPVOID pContext);
  void SetupJoysticks();
  void ReleaseJoysticks();
  void SetBufferSizes(bool bEnable);
  // Reads a device's buffered events into the array; the count read.
  DWORD ReadEvents(IDirectInputDevice8A* pDevice, std::vector<DIDEVICEOBJECTDATA>& events,
                   bool bRecoverNotAcquired);
  HRESULT PollJoystick(IDirectInputDevice8A* pDevice);
  void ReadKeyboard(uint8_t* pbyKeyStateTbl);
  void ReadMouse(DIMOUSESTATE2* pState);
  void ReadJoysticks();
  void WriteMouse(const DIMOUSESTATE2& state, int32_t nWheelByMessage, NMouseState* pMouseState);
  void WriteJoystickKeys(const DIJOYSTATE2& state, uint8_t* pbyKeyStateTbl) const;

  bool m_bAcquire = false;
  bool m_bSuspend = false;
  uint32_t m_nFlushFrames = 0;
  uint32_t m_dwUserValue = 0;
  HWND m_hWnd = nullptr;
  DIContainer m_DIContainer;
  int32_t m_nMouseTotalX = 0;
  int32_t m_nMouseTotalY = 0;
  uint32_t m_nKeyboardBufferLen;
  uint32_t m_nMouseBufferLen;
  uint32_t m_nJoystickBufferLen;
  std::vector<DIDEVICEOBJECTDATA> m_dido_keyboard;
  std::vector<DIDEVICEOBJECTDATA> m_dido_mouse;
  std::vector<DIDEVICEOBJECTDATA> m_dido_joystick;
  std::vector<DIJOYSTATE2> m_joystate;
  bool m_bWheelByMessage = false;
  int32_t m_nWheelAccum = 0;
};

// The name of a code 1..292 ("NONE", after an assertion, for any other).
const char* NKeyToName(uint16_t wKey);
// The first code 0..292 whose name matches without case; 0 after an
// assertion when none does.
uint16_t NKeyFromName(const char* pszName);

}  // namespace qvk
