/*
 * Reads keyboard, mouse and joysticks through DirectInput 8 and merges them into one key table
 * plus mouse and joystick records. Create opens, configures and acquires the devices; each
 * GetState call then combines the immediate device state with the buffered events, so that a press
 * shorter than the time between two calls still shows. MsgProc feeds in activation, focus and
 * wheel messages, while m_bAcquire, m_bSuspend and m_nFlushFrames steer what a GetState call does
 * before it reads. Release gives the devices back before the DirectInput object that made them.
 */
#include "Dx8_CNDxInput.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qvk {
namespace {

// Axes are scaled to -128 to 128 with the centre at 0, and they count as a direction key from half
// deflection on.
constexpr int32_t kAxisRangeMin = -128;
constexpr int32_t kAxisRangeMax = 128;
constexpr int32_t kAxisThreshold = 64;
constexpr DWORD kHatCentred = 0xFFFFFFFFu;
constexpr uint16_t kJoystickKeyButtons = 16;
// With DISCL_FOREGROUND the device is lost when the window leaves the foreground, which is why the
// read methods acquire again after DIERR_INPUTLOST. DISCL_NOWINKEY also turns off the Windows key
// while the keyboard is acquired.
constexpr DWORD kKeyboardCooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY;
constexpr DWORD kDeviceCooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

// The three codes are negative as int32_t and differ, so a caller can tell which step of Create
// failed and tell it from the success value 0.
constexpr int32_t kCreateDirectInputFailed = static_cast<int32_t>(0x80000001);
constexpr int32_t kCreateKeyboardFailed = static_cast<int32_t>(0x80000002);
constexpr int32_t kCreateMouseFailed = static_cast<int32_t>(0x80000003);

// DirectInput refuses a new buffer size on an acquired device, so this has to run before the first
// Acquire or after an Unacquire. A size of 0 turns buffering off.
HRESULT SetBufferSize(IDirectInputDevice8A* pDevice, DWORD dwSize) {
  DIPROPDWORD prop{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, dwSize};
  return pDevice->SetProperty(DIPROP_BUFFERSIZE, &prop.diph);
}

// The offset is resolved through the device's data format, so SetDataFormat must have been called
// before.
void SetAxisRange(IDirectInputDevice8A* pDevice, DWORD dwOffset) {
  DIPROPRANGE prop{
      {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), dwOffset, DIPH_BYOFFSET}, kAxisRangeMin, kAxisRangeMax};
  pDevice->SetProperty(DIPROP_RANGE, &prop.diph);
}

// The pointer is taken by reference and ends as null, so releasing the same member twice does
// nothing the second time.
template <class T>
void ReleaseDevice(T*& pDevice) {
  if (pDevice == nullptr) return;
  pDevice->Release();
  pDevice = nullptr;
}

// A pressed event marks its key or button down in the state.
void MarkPressed(const std::vector<DIDEVICEOBJECTDATA>& events, DWORD nCount, DWORD dwFirst, DWORD dwEnd,
                 uint8_t* pbyState) {
  for (DWORD i = 0; i < nCount; ++i) {
    const DIDEVICEOBJECTDATA& event = events[i];
    // The range test drops events of other objects, such as mouse axes, and keeps the write inside
    // the caller's array. For the mouse, an event at DIMOFS_BUTTON0 + 1 lands in entry 1. A
    // release has bit 0x80 clear and is skipped, so it never undoes a press.
    if (event.dwOfs >= dwFirst && event.dwOfs < dwEnd && (event.dwData & 0x80))
      pbyState[event.dwOfs - dwFirst] = 0x80;
  }
}

// A value of 64 presses the positive key, -64 the negative one, and 63 neither. Entries are only
// set, not cleared, so the table must have been zeroed before the frame's first write.
void SetAxisKeys(int32_t nValue, uint16_t wNegative, uint16_t wPositive, uint8_t* pbyKeyStateTbl) {
  if (nValue >= kAxisThreshold) pbyKeyStateTbl[wPositive] = 0x80;
  if (nValue <= -kAxisThreshold) pbyKeyStateTbl[wNegative] = 0x80;
}

// Eight sectors of 45 degrees centred on up, right, down and left.
void SetHatKeys(DWORD dwPov, uint8_t* pbyKeyStateTbl) {
  // The centred value is larger than 29250 and would otherwise count as up.
  if (dwPov == kHatCentred) return;
  // Angles are in hundredths of a degree, clockwise from up. Neighbouring ranges overlap by 4500
  // to give the diagonals: 4500 is both up and right, while 9000 is right only. Up needs an "or"
  // because its range runs through 0.
  const bool bUp = dwPov < 6750 || dwPov >= 29250;
  const bool bRight = dwPov >= 2250 && dwPov < 15750;
  const bool bDown = dwPov >= 11250 && dwPov < 24750;
  const bool bLeft = dwPov >= 20250 && dwPov < 33750;
  if (bUp) pbyKeyStateTbl[NDIKEX_JS1_UP3] = 0x80;
  if (bDown) pbyKeyStateTbl[NDIKEX_JS1_DOWN3] = 0x80;
  if (bRight) pbyKeyStateTbl[NDIKEX_JS1_RIGHT3] = 0x80;
  if (bLeft) pbyKeyStateTbl[NDIKEX_JS1_LEFT3] = 0x80;
}

}  // namespace

CNDxInput::CNDxInput(int32_t nJoystickMax, uint32_t nKeyboardBufferLen, uint32_t nMouseBufferLen,
                     uint32_t nJoystickBufferLen)
    : m_nKeyboardBufferLen(nKeyboardBufferLen),
      m_nMouseBufferLen(nMouseBufferLen),
      m_nJoystickBufferLen(nJoystickBufferLen),
      m_dido_keyboard(nKeyboardBufferLen),
      m_dido_mouse(nMouseBufferLen),
      m_dido_joystick(nJoystickBufferLen) {
  SetJoystickMax(nJoystickMax);
}

CNDxInput::~CNDxInput() = default;

// Sizes the device table and the state table together, since both are indexed by joystick number;
// a negative count becomes 0. The table must not hold open devices at this point, because assign
// overwrites the pointers without releasing them.
void CNDxInput::SetJoystickMax(int32_t nCount) {
  m_DIContainer.m_nJoystickMax = std::max(nCount, 0);
  m_DIContainer.m_pDIDeviceJoystick.assign(static_cast<size_t>(m_DIContainer.m_nJoystickMax), nullptr);
  m_joystate.assign(static_cast<size_t>(m_DIContainer.m_nJoystickMax), DIJOYSTATE2{});
}

int32_t CNDxInput::Create(HINSTANCE hInstance, HWND hWnd, bool bWheelByMessage) {
  void* pDI = nullptr;
  if (FAILED(DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pDI, nullptr)))
    return kCreateDirectInputFailed;
  m_DIContainer.m_pDI = static_cast<IDirectInput8A*>(pDI);
  m_hWnd = hWnd;
  m_bWheelByMessage = bWheelByMessage;
  m_nWheelAccum = 0;

  if (FAILED(
          m_DIContainer.m_pDI->CreateDevice(GUID_SysKeyboard, &m_DIContainer.m_pDIDeviceKeyboard, nullptr)))
    return kCreateKeyboardFailed;
  if (FAILED(m_DIContainer.m_pDI->CreateDevice(GUID_SysMouse, &m_DIContainer.m_pDIDeviceMouse, nullptr)))
    return kCreateMouseFailed;

  // Data format, cooperative level and buffer size are all set before Acquire at the end, because
  // DirectInput does not accept them on an acquired device.
  IDirectInputDevice8A* pKeyboard = m_DIContainer.m_pDIDeviceKeyboard;
  pKeyboard->SetDataFormat(&c_dfDIKeyboard);
  pKeyboard->SetCooperativeLevel(hWnd, kKeyboardCooperation);
  SetBufferSize(pKeyboard, m_nKeyboardBufferLen);
  IDirectInputDevice8A* pMouse = m_DIContainer.m_pDIDeviceMouse;
  pMouse->SetDataFormat(&c_dfDIMouse2);
  pMouse->SetCooperativeLevel(hWnd, kDeviceCooperation);
  SetBufferSize(pMouse, m_nMouseBufferLen);

  // Needs m_hWnd and m_pDI, both stored above, and has to come before Acquire so that the
  // joysticks are acquired along with the other devices.
  SetupJoysticks();
  Acquire();
  return 0;
}

// Called by EnumDevices once per attached game controller, with the CNDxInput object as its
// context. A controller that cannot be opened takes no slot, so the open ones stay packed from
// index 0.
BOOL CALLBACK CNDxInput::EnumJoystick(LPCDIDEVICEINSTANCEA pInstance, LPVOID pContext) {
  auto* pThis = static_cast<CNDxInput*>(pContext);
  DIContainer& container = pThis->m_DIContainer;
  IDirectInputDevice8A* pDevice = nullptr;
  if (FAILED(container.m_pDI->CreateDevice(pInstance->guidInstance, &pDevice, nullptr)))
    return DIENUM_CONTINUE;
  // m_nJoystick is both the next free slot and the count. The first write has room because
  // SetupJoysticks does not enumerate when the maximum is 0, and the return value below stops the
  // enumeration once the table is full.
  container.m_pDIDeviceJoystick[static_cast<size_t>(container.m_nJoystick++)] = pDevice;
  return container.m_nJoystick < container.m_nJoystickMax ? DIENUM_CONTINUE : DIENUM_STOP;
}

// Expects an empty joystick table, as left by SetJoystickMax or ReleaseJoysticks. The devices are
// left unacquired, so the caller acquires them afterwards.
void CNDxInput::SetupJoysticks() {
  NASSERT(m_DIContainer.m_nJoystick == 0);
  if (m_DIContainer.m_nJoystickMax <= 0) {
    m_DIContainer.m_nJoystick = 0;
    return;
  }
  m_DIContainer.m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoystick, this, DIEDFL_ATTACHEDONLY);
  for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i) {
    IDirectInputDevice8A* pJoystick = m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)];
    pJoystick->SetDataFormat(&c_dfDIJoystick2);
    pJoystick->SetCooperativeLevel(m_hWnd, kDeviceCooperation);
    // These are the four axes that GetState reports and WriteJoystickKeys turns into keys, so
    // their range has to fit kAxisThreshold.
    for (DWORD dwOffset : {DIJOFS_X, DIJOFS_Y, DIJOFS_SLIDER(0), DIJOFS_RZ})
      SetAxisRange(pJoystick, dwOffset);
    SetBufferSize(pJoystick, m_nJoystickBufferLen);
  }
}

// Walks the whole table and not just the first m_nJoystick entries; unused slots are null and are
// skipped.
void CNDxInput::ReleaseJoysticks() {
  for (IDirectInputDevice8A*& pJoystick : m_DIContainer.m_pDIDeviceJoystick) {
    if (pJoystick != nullptr) pJoystick->Unacquire();
    ReleaseDevice(pJoystick);
  }
  m_DIContainer.m_nJoystick = 0;
}

// Unacquire comes first because it uses the keyboard and mouse pointers, and m_pDI goes last
// because it created the devices. With m_pDI null a repeated call finds nothing left to release.
void CNDxInput::Release() {
  Unacquire();
  ReleaseJoysticks();
  ReleaseDevice(m_DIContainer.m_pDIDeviceMouse);
  ReleaseDevice(m_DIContainer.m_pDIDeviceKeyboard);
  ReleaseDevice(m_DIContainer.m_pDI);
}

// Enumerates the controllers again, for instance after one was plugged in. The new devices start
// unacquired, so they are acquired here only if the others are meant to be; joystick pointers
// handed out earlier are no longer valid.
int32_t CNDxInput::ResetJoysticks() {
  if (m_DIContainer.m_pDI == nullptr) return DIERR_NOTINITIALIZED;
  ReleaseJoysticks();
  SetupJoysticks();
  if (m_bAcquire) {
    for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i)
      m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)]->Acquire();
  }
  return 0;
}

// Queued events are drained on entry to the suspended state, so presses made before it are not
// reported later. While suspended, GetState returns cleared output.
void CNDxInput::SetSuspend(bool bSuspend) {
  if (bSuspend) FlushBuffers();
  m_bSuspend = bSuspend;
}

void CNDxInput::SetUserValue(uint32_t dwValue) {
  m_dwUserValue = dwValue;
}

// The next nCount calls of GetState that reach the devices throw their input away and report
// nothing pressed.
void CNDxInput::SetFlushFrames(uint32_t nCount) {
  m_nFlushFrames = nCount;
}

// The devices are unacquired around the change because the buffer size is fixed while they are
// acquired. They end up acquired, whatever their state was before.
void CNDxInput::SetBufferSizes(bool bEnable) {
  Unacquire();
  if (m_DIContainer.m_pDI != nullptr) {
    SetBufferSize(m_DIContainer.m_pDIDeviceKeyboard, bEnable ? m_nKeyboardBufferLen : 0);
    SetBufferSize(m_DIContainer.m_pDIDeviceMouse, bEnable ? m_nMouseBufferLen : 0);
    for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i)
      SetBufferSize(m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)],
                    bEnable ? m_nJoystickBufferLen : 0);
  }
  Acquire();
}

void CNDxInput::EnableBuffering() {
  SetBufferSizes(true);
}

void CNDxInput::DisableBuffering() {
  SetBufferSizes(false);
}

// m_bAcquire records that the devices are wanted, not that each Acquire succeeded; the single
// results are ignored and 0 is returned. A device that is lost later is acquired again when it is
// read.
int32_t CNDxInput::Acquire() {
  if (m_DIContainer.m_pDI == nullptr) return DIERR_NOTINITIALIZED;
  m_bAcquire = true;
  m_DIContainer.m_pDIDeviceKeyboard->Acquire();
  m_DIContainer.m_pDIDeviceMouse->Acquire();
  for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i)
    m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)]->Acquire();
  return 0;
}

int32_t CNDxInput::Unacquire() {
  if (m_DIContainer.m_pDI == nullptr) return 0;
  m_bAcquire = false;
  m_DIContainer.m_pDIDeviceKeyboard->Unacquire();
  m_DIContainer.m_pDIDeviceMouse->Unacquire();
  for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i)
    m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)]->Unacquire();
  return 0;
}

// Takes the queued events out of the device and returns how many entries of the vector are valid,
// or 0 on failure. The vector's size is the capacity and does not change, so entries past the
// returned count are left from earlier reads.
DWORD CNDxInput::ReadEvents(IDirectInputDevice8A* pDevice, std::vector<DIDEVICEOBJECTDATA>& events,
                            bool bRecoverNotAcquired) {
  DWORD nCount = static_cast<DWORD>(events.size());
  HRESULT hr = pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events.data(), &nCount, 0);
  // An unbuffered device gets a buffer the size of the vector and one more try. Unacquire has to
  // come first for the size to be accepted, and nCount is set again because the failed call may
  // have changed it.
  if (hr == DIERR_NOTBUFFERED || (bRecoverNotAcquired && hr == DIERR_NOTACQUIRED)) {
    pDevice->Unacquire();
    SetBufferSize(pDevice, static_cast<DWORD>(events.size()));
    pDevice->Acquire();
    nCount = static_cast<DWORD>(events.size());
    hr = pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events.data(), &nCount, 0);
  }
  // A buffer overflow is reported with a success code, so the events that did fit are still used.
  return SUCCEEDED(hr) ? std::min(nCount, static_cast<DWORD>(events.size())) : 0;
}

// Tries to regain a lost device once; if that does not help, the second error goes back to the
// caller.
HRESULT CNDxInput::PollJoystick(IDirectInputDevice8A* pDevice) {
  HRESULT hr = pDevice->Poll();
  if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED) {
    pDevice->Acquire();
    hr = pDevice->Poll();
  }
  return hr;
}

// Reads every buffer and ignores the result, which empties the queues. Joysticks are polled first
// because some of them only produce events when polled.
void CNDxInput::FlushBuffers() {
  if (m_DIContainer.m_pDI == nullptr) return;
  ReadEvents(m_DIContainer.m_pDIDeviceKeyboard, m_dido_keyboard, true);
  ReadEvents(m_DIContainer.m_pDIDeviceMouse, m_dido_mouse, true);
  for (int32_t i = 0; i < m_DIContainer.m_nJoystick; ++i) {
    IDirectInputDevice8A* pJoystick = m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)];
    PollJoystick(pJoystick);
    ReadEvents(pJoystick, m_dido_joystick, true);
  }
}

// Fills the first 256 entries with the current state, then adds presses from the event queue. A
// key pressed and released since the last call is up in the current state, but its press event
// still marks it down for this one call.
void CNDxInput::ReadKeyboard(uint8_t* pbyKeyStateTbl) {
  IDirectInputDevice8A* pKeyboard = m_DIContainer.m_pDIDeviceKeyboard;
  HRESULT hr = pKeyboard->GetDeviceState(256, pbyKeyStateTbl);
  if (hr == DIERR_INPUTLOST) {
    pKeyboard->Acquire();
    hr = pKeyboard->GetDeviceState(256, pbyKeyStateTbl);
  }
  if (FAILED(hr)) {
    std::memset(pbyKeyStateTbl, 0, 256);
    return;
  }
  const DWORD nCount = ReadEvents(pKeyboard, m_dido_keyboard, false);
  MarkPressed(m_dido_keyboard, nCount, 0, 256, pbyKeyStateTbl);
}

void CNDxInput::ReadMouse(DIMOUSESTATE2* pState) {
  IDirectInputDevice8A* pMouse = m_DIContainer.m_pDIDeviceMouse;
  HRESULT hr = pMouse->GetDeviceState(sizeof(DIMOUSESTATE2), pState);
  if (hr == DIERR_INPUTLOST) {
    pMouse->Acquire();
    hr = pMouse->GetDeviceState(sizeof(DIMOUSESTATE2), pState);
  }
  if (FAILED(hr)) {
    *pState = DIMOUSESTATE2{};
    return;
  }
  const DWORD nCount = ReadEvents(pMouse, m_dido_mouse, false);
  MarkPressed(m_dido_mouse, nCount, DIMOFS_BUTTON0, DIMOFS_BUTTON0 + 8, pState->rgbButtons);
}

// Rebuilds m_joystate from scratch. A joystick that cannot be read keeps its index, so the others
// do not move.
void CNDxInput::ReadJoysticks() {
  std::fill(m_joystate.begin(), m_joystate.end(), DIJOYSTATE2{});
  const int32_t nCount = std::min(m_DIContainer.m_nJoystick, m_DIContainer.m_nJoystickMax);
  for (int32_t i = 0; i < nCount; ++i) {
    IDirectInputDevice8A* pJoystick = m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(i)];
    DIJOYSTATE2& state = m_joystate[static_cast<size_t>(i)];
    HRESULT hr = PollJoystick(pJoystick);
    NASSERT(hr != DIERR_NOTINITIALIZED);
    if (FAILED(hr) || FAILED(pJoystick->GetDeviceState(sizeof(DIJOYSTATE2), &state))) {
      state = DIJOYSTATE2{};
      continue;
    }
    const DWORD nEvents = ReadEvents(pJoystick, m_dido_joystick, false);
    // Only presses of the first 32 buttons are taken from the queue; they are added to the polled
    // state in the same way as MarkPressed does for the keyboard.
    for (DWORD e = 0; e < nEvents; ++e) {
      const DIDEVICEOBJECTDATA& event = m_dido_joystick[e];
      if (event.dwOfs < DIJOFS_BUTTON(0) || event.dwOfs >= DIJOFS_BUTTON(32) || !(event.dwData & 0x80))
        continue;
      NASSERT(event.dwOfs < DIJOFS_BUTTON(kJoystickKeyButtons));
      state.rgbButtons[event.dwOfs - DIJOFS_BUTTON(0)] = 0x80;
    }
  }
}

// Motion is relative to the previous read and is also summed into the running totals. The position
// comes from the Windows cursor in client coordinates, so it is negative when the cursor is left
// of or above the client area.
void CNDxInput::WriteMouse(const DIMOUSESTATE2& state, int32_t nWheelByMessage, NMouseState* pMouseState) {
  m_nMouseTotalX += state.lX;
  m_nMouseTotalY += state.lY;
  pMouseState->dx = state.lX;
  pMouseState->dy = state.lY;
  pMouseState->wheel = m_bWheelByMessage ? nWheelByMessage : state.lZ;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(m_hWnd, &point);
  pMouseState->x = point.x;
  pMouseState->y = point.y;
}

// Lower Y means up and lower X means left, so the up and left keys are passed as the negative
// side. The first slider and the Z rotation act as a second stick.
void CNDxInput::WriteJoystickKeys(const DIJOYSTATE2& state, uint8_t* pbyKeyStateTbl) const {
  SetAxisKeys(state.lY, NDIKEX_JS1_UP, NDIKEX_JS1_DOWN, pbyKeyStateTbl);
  SetAxisKeys(state.lX, NDIKEX_JS1_LEFT, NDIKEX_JS1_RIGHT, pbyKeyStateTbl);
  SetAxisKeys(state.rglSlider[0], NDIKEX_JS1_UP2, NDIKEX_JS1_DOWN2, pbyKeyStateTbl);
  SetAxisKeys(state.lRz, NDIKEX_JS1_LEFT2, NDIKEX_JS1_RIGHT2, pbyKeyStateTbl);
  SetHatKeys(state.rgdwPOV[0], pbyKeyStateTbl);
}

// Clears all outputs first, so that each early return after that leaves a valid "nothing pressed"
// result. The key table needs room for NDIKEX_MAX entries and also for the 256 bytes that
// ReadKeyboard writes.
void CNDxInput::GetState(uint8_t* pbyKeyStateTbl, int32_t nKeyStateTblMax, NMouseState* pMouseState,
                         NJoystickState* pJoystickState, int32_t nJoystickStateMax, int32_t* pnJoystick) {
  NASSERT(pbyKeyStateTbl != 0);
  NASSERT(nKeyStateTblMax >= NDIKEX_MAX);
  NASSERT(nKeyStateTblMax >= 256);
  NASSERT(pMouseState != 0);
  NASSERT(nJoystickStateMax >= 0 && nJoystickStateMax <= m_DIContainer.m_nJoystickMax);
  if (pbyKeyStateTbl == nullptr || nKeyStateTblMax < NDIKEX_MAX || pMouseState == nullptr) return;
  nJoystickStateMax = std::clamp(nJoystickStateMax, 0, m_DIContainer.m_nJoystickMax);
  // With a count of 0, neither the fill nor the copy loop below touches the null pointer.
  if (pJoystickState == nullptr) nJoystickStateMax = 0;

  // Taken before the early returns, so wheel steps that arrive while input is suspended or the
  // window is in the background are dropped and do not show up later as a jump.
  const int32_t nWheelByMessage = std::exchange(m_nWheelAccum, 0);
  std::memset(pbyKeyStateTbl, 0, static_cast<size_t>(nKeyStateTblMax));
  *pMouseState = NMouseState{};
  std::fill_n(pJoystickState, nJoystickStateMax, NJoystickState{});
  if (pnJoystick != nullptr) *pnJoystick = 0;

  if (m_DIContainer.m_pDI == nullptr || m_bSuspend || GetForegroundWindow() != m_hWnd) return;
  if (!m_bAcquire) Acquire();
  if (m_nFlushFrames > 0) {
    FlushBuffers();
    --m_nFlushFrames;
    return;
  }

  // The keyboard is read first because it overwrites its 256 entries; joystick directions and
  // combined keys are added to the table afterwards.
  ReadKeyboard(pbyKeyStateTbl);
  DIMOUSESTATE2 mouse{};
  ReadMouse(&mouse);
  ReadJoysticks();
  WriteMouse(mouse, nWheelByMessage, pMouseState);

  const int32_t nJoystick = m_DIContainer.m_nJoystick;
  for (int32_t i = 0; i < std::min(nJoystickStateMax, nJoystick); ++i) {
    const DIJOYSTATE2& state = m_joystate[static_cast<size_t>(i)];
    pJoystickState[i] = NJoystickState{state.lX, state.lY, state.lRz, state.rglSlider[0], state.rgdwPOV[0]};
  }
  if (nJoystick > 0) WriteJoystickKeys(m_joystate[0], pbyKeyStateTbl);
  // This is the number of open devices, which can be larger than the number of entries filled in
  // pJoystickState.
  if (pnJoystick != nullptr) *pnJoystick = nJoystick;

  // The left and right variants are joined into one entry, so a binding to NDIKEX_SHIFT reacts to
  // either key. This has to follow ReadKeyboard, whose results it combines.
  pbyKeyStateTbl[NDIKEX_ENTER] = pbyKeyStateTbl[DIK_RETURN] | pbyKeyStateTbl[DIK_NUMPADENTER];
  pbyKeyStateTbl[NDIKEX_SHIFT] = pbyKeyStateTbl[DIK_LSHIFT] | pbyKeyStateTbl[DIK_RSHIFT];
  pbyKeyStateTbl[NDIKEX_CTRL] = pbyKeyStateTbl[DIK_LCONTROL] | pbyKeyStateTbl[DIK_RCONTROL];
  pbyKeyStateTbl[NDIKEX_ALT] = pbyKeyStateTbl[DIK_LMENU] | pbyKeyStateTbl[DIK_RMENU];
  for (int i = 0; i < 5; ++i) pbyKeyStateTbl[NDIKEX_MSBTNL + i] = mouse.rgbButtons[i];
  // Only the first joystick produces keys; the others are available through pJoystickState.
  if (nJoystick > 0) {
    for (int i = 0; i < kJoystickKeyButtons; ++i)
      pbyKeyStateTbl[NDIKEX_JS1_BTN1 + i] = m_joystate[0].rgbButtons[i];
  }
}

LRESULT CNDxInput::MsgProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg == WM_ACTIVATE) {
    // The low word is 0 when the window is being deactivated, and non-zero for activation by mouse
    // or otherwise.
    if (LOWORD(wParam) != 0) {
      Acquire();
    } else {
      Unacquire();
    }
  } else if (uMsg == WM_KILLFOCUS) {
    Unacquire();
  } else if (uMsg == WM_MOUSEWHEEL && m_bWheelByMessage) {
    // The high word is signed: 0xFF88 must become -120, one notch backwards, and not 65416. Steps
    // add up until GetState collects them.
    m_nWheelAccum += static_cast<int16_t>(HIWORD(wParam));
  }
  return 0;
}

// The reference count is not raised, so the pointer is valid only until the joysticks are reset or
// released.
IDirectInputDevice8A* CNDxInput::GetJoystickDevice(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= m_DIContainer.m_nJoystick) return nullptr;
  return m_DIContainer.m_pDIDeviceJoystick[static_cast<size_t>(nIndex)];
}

}  // namespace qvk
