/*
 * Turns Windows device-change broadcasts into a rebuild of the joystick list. An arrival only sets
 * a flag, and the rebuild waits for a later DBT_DEVNODES_CHANGED; a completed removal sets its
 * flag and rebuilds at once. RecreateInput does nothing unless a flag is set, and a full run
 * clears one flag. While a character is in play it also reports the pad in the chat.
 */
#include "CUsbDeviceChangeMsgRouter.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "SysMsgOutput.h"

#include <Dx8_CNDxInput.h>
#include <Win_CBaseAppWnd.h>
#include <dinput.h>
#include <win32/dbt.h>

namespace {

constexpr int kPadChatType = 14;
constexpr uint32_t kPadChatColor = 4;

}  // namespace

void CUsbDeviceChangeMsgRouter::Register(HWND hWnd) {
  m_bArrivalPending = false;
  m_bRemovalPending = false;
  m_Notification.Register(hWnd);
}

void CUsbDeviceChangeMsgRouter::Unregister() {
  m_Notification.Unregister();
  m_bArrivalPending = false;
  m_bRemovalPending = false;
}

UINT CUsbDeviceChangeMsgRouter::Route(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (uMsg != WM_DEVICECHANGE) return 0;
  *pResult = TRUE;
  switch (wParam) {
    case DBT_DEVICEARRIVAL:
      m_bArrivalPending = IsDeviceOfInterest(lParam);
      break;
    case DBT_DEVICEREMOVECOMPLETE:
      m_bRemovalPending = IsDeviceOfInterest(lParam);
      if (m_bRemovalPending) RecreateInput();
      break;
    // This event carries no device data, so the flags alone decide; unrelated device changes stop
    // at the check in RecreateInput.
    case DBT_DEVNODES_CHANGED:
      RecreateInput();
      break;
    default:
      break;
  }
  return 1;
}

bool CUsbDeviceChangeMsgRouter::IsDeviceOfInterest(LPARAM lParam) const {
  const auto* pHeader = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
  if (pHeader == nullptr) return false;
  // Device node broadcasts count only while there is no notification handle; with one, the
  // interface broadcast stands for the device.
  return pHeader->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE ||
         (pHeader->dbch_devicetype == DBT_DEVTYP_DEVNODE && m_Notification.GetHandle() == nullptr);
}

std::u16string CUsbDeviceChangeMsgRouter::PadName() {
  qvk::CNDxInput* pInput = g_pGameInterface->m_pInput;
  IDirectInputDevice8A* pPad = pInput->GetJoystickCount() > 0 ? pInput->GetJoystickDevice(0) : nullptr;
  if (pPad == nullptr) return {};
  DIPROPSTRING name{};
  name.diph.dwSize = sizeof(DIPROPSTRING);
  name.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  name.diph.dwObj = 0;
  name.diph.dwHow = DIPH_DEVICE;
  if (FAILED(pPad->GetProperty(DIPROP_PRODUCTNAME, &name.diph))) return {};
  return name.wsz;
}

void CUsbDeviceChangeMsgRouter::RecreateInput() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pInput == nullptr ||
      (!m_bArrivalPending && !m_bRemovalPending))
    return;
  qvk::CNDxInput* pInput = g_pGameInterface->m_pInput;
  pInput->Unacquire();
  const CGameContextCl* pContext = GetGameContext();
  const bool bPlaying = pContext != nullptr && pContext->m_pMyCharaData != nullptr;
  // Read before the reset, because a pulled pad can no longer be asked for its name afterwards.
  const std::u16string oldName = bPlaying ? PadName() : std::u16string();
  pInput->ResetJoysticks();
  if (bPlaying) {
    // The joystick count after the reset picks the message, not the flag: pulling the sole pad
    // gives count 0 and the old name.
    if (pInput->GetJoystickCount() > 0) {
      PutSysMsg(kPadChatType, kPadChatColor, kPadArrivedMessage, PadName().c_str());
    } else if (!oldName.empty()) {
      PutSysMsg(kPadChatType, kPadChatColor, kPadRemovedMessage, oldName.c_str());
    }
  }
  const qvk::CNBaseWnd* pWnd = g_pGameInterface->m_pMainWnd;
  if (pWnd != nullptr && GetActiveWindow() == pWnd->m_hWnd) pInput->Acquire();
  // One flag per run, removal first; with both set, the arrival stays pending for the next run.
  if (m_bRemovalPending) {
    m_bRemovalPending = false;
  } else {
    m_bArrivalPending = false;
  }
}
