/*
 * Samples the input once per Update and derives from it what changed: presses, releases, press
 * times and mouse double clicks. Two key state buffers are used in turn, so the new sample can be
 * compared with the previous one. Init has to run first, as it stores the window and input object
 * and reads the system's double click and key repeat settings. The class also counts which
 * modifier combinations are bound to each key, which CNKeyMapper uses to choose between bindings.
 */
#include "Dx8_CNKeyMapManager.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>

namespace qvk {
namespace {

constexpr uint32_t kRepeatDelayStep = 250;
constexpr uint32_t kRepeatDelayFallback = 500;
constexpr uint32_t kRepeatSpeedMax = 31;
constexpr uint32_t kRepeatIntervalSlowest = 400;
constexpr uint32_t kRepeatIntervalStep = 12;
constexpr uint32_t kRepeatIntervalFallback = 33;
constexpr int kKeyCnfMax = 10;

// Right and bottom edges are outside: a rectangle from 0 to 640 contains 639 but not 640.
bool ContainsPoint(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

CNKeyMapManager::CNKeyMapManager() {
  std::memset(m_KeyState, 0, sizeof(m_KeyState));
  std::memset(m_MouseDblClk, 0, sizeof(m_MouseDblClk));
  std::memset(m_byTrigger, 0, sizeof(m_byTrigger));
  std::memset(m_byRelease, 0, sizeof(m_byRelease));
  std::memset(m_dwPressTime, 0, sizeof(m_dwPressTime));
  std::memset(m_dwDownTime, 0, sizeof(m_dwDownTime));
  std::memset(m_KeyCnf, 0, sizeof(m_KeyCnf));
}

// Turns the Windows setting 0 to 3 into milliseconds, 250 per step: 0 gives 250 and 3 gives 1000.
uint32_t CNKeyMapManager::RepeatDelayOf(uint32_t nSetting) {
  if (nSetting <= 3) return (nSetting + 1) * kRepeatDelayStep;
  NASSERT_FAIL("未対応の数値");
  return kRepeatDelayFallback;
}

// Turns the Windows speed 0 to 31 into milliseconds between repeats: 0 gives 400 and 31 gives 400
// - 12 * 31 = 28.
uint32_t CNKeyMapManager::RepeatIntervalOf(uint32_t nSetting) {
  if (nSetting <= kRepeatSpeedMax) return kRepeatIntervalSlowest - kRepeatIntervalStep * nSetting;
  NASSERT_FAIL("未対応の数値");
  return kRepeatIntervalFallback;
}

void CNKeyMapManager::Init(HWND hWnd, CNDxInput* pDxInput) {
  // clang-format off
  NASSERT((m_pDxInput== 0) && (m_hWnd == 0));
  // clang-format on
  m_hWnd = hWnd;
  m_pDxInput = pDxInput;
  m_dwDblClkTime = GetDoubleClickTime();
  m_nDblClkWidth = GetSystemMetrics(SM_CXDOUBLECLK);
  m_nDblClkHeight = GetSystemMetrics(SM_CYDOUBLECLK);
  // Starting from 0 keeps the values in range if a query fails; the result is then a delay of 250
  // and an interval of 400.
  UINT nDelay = 0, nSpeed = 0;
  SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0);
  SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0);
  m_dwRepeatDelay = RepeatDelayOf(nDelay);
  m_dwRepeatInterval = RepeatIntervalOf(nSpeed);
  // Bindings have to be registered after Init, since earlier registrations are wiped here.
  std::memset(m_KeyCnf, 0, sizeof(m_KeyCnf));
  Reset();
}

// Forgets the sampled input but keeps the registered bindings. Both buffers are zeroed, so a key
// held during the reset counts as newly pressed at the next Update.
void CNKeyMapManager::Reset() {
  m_nKeyMapStateID = 0;
  m_bSampled = false;
  std::memset(m_KeyState, 0, sizeof(m_KeyState));
  std::memset(m_byTrigger, 0, sizeof(m_byTrigger));
  std::memset(m_byRelease, 0, sizeof(m_byRelease));
  m_dwStartTime = m_dwCurTime = timeGetTime();
  for (NMouseDblClk& r : m_MouseDblClk) r = NMouseDblClk{0, 0, 0, 0, -1, -1};
  ClearTimeTables();
}

void CNKeyMapManager::ClearTimeTables() {
  std::memset(m_dwPressTime, 0, sizeof(m_dwPressTime));
  std::memset(m_dwDownTime, 0, sizeof(m_dwDownTime));
}

bool CNKeyMapManager::IsNearPress(int32_t nPressX, int32_t nPressY, int32_t nX, int32_t nY) const {
  return nX - m_nDblClkWidth / 2 <= nPressX && nPressX < nX + m_nDblClkWidth &&
         nY - m_nDblClkHeight / 2 <= nPressY && nPressY < nY + m_nDblClkHeight;
}

// Steps through four phases: 0 idle, 1 first press, 2 first release, 3 second press. The second
// release sets m_byResult, which lasts for one update because it is cleared on entry. Leaving the
// area around the first press while the button is up ends the sequence.
void CNKeyMapManager::UpdateDblClk(uint16_t wKey, NMouseDblClk& r, const NKeyStateBuffer& state) {
  const int32_t nX = state.m_MouseState.x, nY = state.m_MouseState.y;
  const bool bPressed = m_byTrigger[wKey] != 0;
  r.m_byResult = 0;
  if (r.m_byPhase == 0) {
    if (!bPressed) return;
    r = NMouseDblClk{0, 1, state.m_byKeyState[wKey], m_dwCurTime, nX, nY};
  } else if (m_dwCurTime > r.m_dwPressTime + m_dwDblClkTime) {
    r.m_byPhase = 0;
  } else if (state.m_byKeyState[wKey] != 0) {
    if (!bPressed) return;
    if (!IsNearPress(r.m_nX, r.m_nY, nX, nY)) {
      r.m_byPhase = 0;
    } else if (r.m_byPhase == 2) {
      r.m_byPhase = 3;
    }
  } else if (!IsNearPress(r.m_nX, r.m_nY, nX, nY)) {
    r.m_byPhase = 0;
  } else if (r.m_byPhase == 1) {
    r.m_byPhase = 2;
  } else if (r.m_byPhase == 3) {
    r.m_byResult = r.m_byState;
    r.m_byPhase = 0;
  }
}

void CNKeyMapManager::Update() {
  // An ID of -1 asks for a fresh start; this call then only resets and takes no sample.
  if (m_nKeyMapStateID == -1) {
    Reset();
    return;
  }
  const uint32_t dwNow = timeGetTime();
  // timeGetTime wraps to 0 after about 49.7 days. Stored times are relative to m_dwStartTime, so
  // they are discarded and counted from a new start.
  if (dwNow < m_dwStartTime) {
    m_dwStartTime = dwNow;
    ClearTimeTables();
  }
  m_dwCurTime = dwNow;

  // Switches between 0 and 1, so the older buffer is overwritten and the last sample stays
  // available as old.
  const int32_t nNew = 1 - m_nKeyMapStateID;
  const NKeyStateBuffer& old = m_KeyState[m_nKeyMapStateID];
  NKeyStateBuffer& state = m_KeyState[nNew];
  if (m_pDxInput != nullptr) {
    m_pDxInput->GetState(state.m_byKeyState, NDIKEX_MAX, &state.m_MouseState, state.m_JoystickState, 64,
                         &state.m_nJoystick);
  } else {
    std::memset(&state, 0, sizeof(state));
  }

  const uint32_t dwSinceStart = dwNow - m_dwStartTime;
  for (int k = 0; k < NDIKEX_MAX; ++k) {
    // XOR leaves the changed bits. From 0x00 to 0x80 the trigger is 0x80 and the release 0; from
    // 0x80 to 0x00 it is the other way round.
    const uint8_t byChanged = old.m_byKeyState[k] ^ state.m_byKeyState[k];
    m_byTrigger[k] = byChanged & state.m_byKeyState[k];
    m_byRelease[k] = byChanged & old.m_byKeyState[k];
    if (state.m_byKeyState[k] != 0) m_dwDownTime[k] = dwSinceStart;
    if (m_byTrigger[k] != 0) m_dwPressTime[k] = dwSinceStart;
  }
  // Has to follow the loop above, because UpdateDblClk reads this update's m_byTrigger.
  for (int i = 0; i < kMouseButtons; ++i)
    UpdateDblClk(static_cast<uint16_t>(NDIKEX_MSBTNL + i), m_MouseDblClk[i], state);
  m_nKeyMapStateID = nNew;
  m_bSampled = true;
}

uint8_t CNKeyMapManager::GetMouseDblClk(uint16_t wKey) const {
  NASSERT(wKey >= NDIKEX_MSBTNL && wKey < NDIKEX_MSBTNL + kMouseButtons);
  if (wKey < NDIKEX_MSBTNL || wKey >= NDIKEX_MSBTNL + kMouseButtons) return 0;
  return m_MouseDblClk[wKey - NDIKEX_MSBTNL].m_byResult;
}

// Reports an out-of-range key and replaces it with NDIKEX_NONE, so that the result can be used as
// a table index.
uint16_t CNKeyMapManager::CheckedKey(uint16_t wKey) {
  if (wKey < NDIKEX_MAX) return wKey;
  NASSERT_REPORT_(0, nullptr, "wKey >= 0 && wKey < NDIKEX_MAX");
  return NDIKEX_NONE;
}

// Counts the bindings per key and modifier combination: two bindings with the same flags share one
// pair with a count of 2. NKEYMOD_ANY claims no particular combination and is not recorded. When
// the pairs of a key are used up, a further combination is ignored.
void CNKeyMapManager::RegisterKeyCnf(uint16_t wKey, uint16_t wFlags) {
  if (wKey >= NDIKEX_MAX) {
    CheckedKey(wKey);
    return;
  }
  if (wFlags & NKEYMOD_ANY) return;
  NKeyCnf* pKeyCnf = &m_KeyCnf[wKey];
  for (int i = 0; i < pKeyCnf->m_nKeyRegNum; ++i) {
    if (pKeyCnf->m_Pair[i].m_wFlags == wFlags) {
      ++pKeyCnf->m_Pair[i].m_wCount;
      return;
    }
  }
  NASSERT(pKeyCnf->m_nKeyRegNum < 10);
  if (pKeyCnf->m_nKeyRegNum >= kKeyCnfMax) return;
  pKeyCnf->m_Pair[pKeyCnf->m_nKeyRegNum++] = NKeyCnf::Pair{wFlags, 1};
}

// Needs the same flags that were registered. An unknown combination is ignored.
void CNKeyMapManager::UnregisterKeyCnf(uint16_t wKey, uint16_t wFlags) {
  if (wKey >= NDIKEX_MAX) {
    CheckedKey(wKey);
    return;
  }
  if (wFlags & NKEYMOD_ANY) return;
  NKeyCnf& cnf = m_KeyCnf[wKey];
  NKeyCnf::Pair* pEnd = cnf.m_Pair + cnf.m_nKeyRegNum;
  NKeyCnf::Pair* pPair =
      std::find_if(cnf.m_Pair, pEnd, [&](const NKeyCnf::Pair& p) { return p.m_wFlags == wFlags; });
  if (pPair == pEnd || --pPair->m_wCount != 0) return;
  // Closes the gap once the last user is gone, because the searches look only at the first
  // m_nKeyRegNum pairs.
  std::copy(pPair + 1, pEnd, pPair);
  --cnf.m_nKeyRegNum;
}

const NKeyCnf& CNKeyMapManager::GetKeyCnf(uint16_t wKey) const {
  return m_KeyCnf[CheckedKey(wKey)];
}

bool CNKeyMapManager::HasFocus() const {
  return m_pDxInput != nullptr && GetFocus() == m_pDxInput->GetWindow();
}

// Uses the sampled mouse position, not the live cursor. With bCheckChildren, a visible and enabled
// direct child window under the point makes the result false.
bool CNKeyMapManager::IsMouseInClient(bool bCheckChildren) const {
  const NMouseState& mouse = GetCurrentState().m_MouseState;
  POINT point{mouse.x, mouse.y};
  RECT client{};
  if (!GetClientRect(m_hWnd, &client) || !ContainsPoint(client, point)) return false;
  if (!bCheckChildren) return true;
  // GetWindowRect returns screen coordinates, so the point is converted before it is compared with
  // the children.
  ClientToScreen(m_hWnd, &point);
  for (HWND hChild = GetTopWindow(m_hWnd); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
    RECT rect{};
    if (IsWindowVisible(hChild) && IsWindowEnabled(hChild) && GetWindowRect(hChild, &rect) &&
        ContainsPoint(rect, point))
      return false;
  }
  return true;
}

}  // namespace qvk
