// The graphics object in its window: pause count, window messages, size
// changes, mode switches, the lost-device check, presenting, and the
// dialog-box and display-change counters.
#include "DX9_CNDxGraphics.h"

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
constexpr WPARAM kPowerQuerySuspend = 0;
constexpr WPARAM kPowerResumeSuspend = 7;

}  // namespace

// Pauses nest: the object is active only while the count is exactly 0, so each true needs one
// matching false. Example: a menu opened during another pause takes the count from 1 to 2, and
// closing it leaves 1, still paused.
void CNDxGraphics::SetPause(bool bPause) {
  m_nPauseCount += bPause ? 1 : -1;
  m_bActive = m_nPauseCount == 0;
}

// Returns true when *pResult is the answer to the message. The size, paint, menu and mouse-move
// cases return false even after acting on the message.
bool CNDxGraphics::HandleWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (!m_bInited) return false;
  switch (msg) {
    case WM_PAINT:
      // Present() refuses to work while paused, so a paint request presents directly here. Both
      // resource flags must be set, which rules out a device caught halfway through a reset.
      if (m_pd3dDevice != nullptr && !m_bActive && !m_bShutdown && m_bDeviceObjectsCreated &&
          m_bDeviceObjectsRestored &&
          m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
        m_bDeviceLost = true;
      return false;
    case WM_SIZE:
      // Remembers the current windowed style, which SetWindowStyleForMode puts back after
      // fullscreen.
      if (m_bWindowed && hWnd != nullptr)
        m_dwWindowStyle = static_cast<uint32_t>(GetWindowLongA(hWnd, GWL_STYLE));
      if (wParam == SIZE_MINIMIZED) {
        // Being minimized holds one pause, which the maximize or restore branch gives back.
        SetPause(true);
        m_bMaximized = false;
        m_bMinimized = true;
      } else if (wParam == SIZE_MAXIMIZED) {
        // Only a window that was minimized holds a pause; maximizing from the normal state must
        // not release one.
        if (m_bMinimized) SetPause(false);
        m_bMinimized = false;
        m_bMaximized = true;
        HandleSizeChange();
      } else if (wParam == SIZE_RESTORED) {
        // With neither flag set, as while a border is being dragged, nothing happens here;
        // WM_EXITSIZEMOVE picks up the final size.
        if (m_bMaximized) {
          m_bMaximized = false;
          HandleSizeChange();
        } else if (m_bMinimized) {
          SetPause(false);
          m_bMinimized = false;
          HandleSizeChange();
        }
      }
      return false;
    case WM_SETCURSOR:
      if (!m_bActive || m_bWindowed) return false;
      if (m_nCursorMode == 0) SetCursor(nullptr);
      if (m_bShowCursorWhenFullscreen && m_pd3dDevice != nullptr) m_pd3dDevice->ShowCursor(TRUE);
      *pResult = TRUE;
      // Any cursor mode but -1 claims the message; with -1 the device cursor may have been shown
      // but the message counts as unhandled.
      return m_nCursorMode != -1;
    case WM_MOUSEMOVE:
      // lParam holds client coordinates already.
      if (m_bActive && m_pd3dDevice != nullptr)
        m_pd3dDevice->SetCursorPosition(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0);
      return false;
    // In fullscreen the whole window reports as client area, so no part of it acts as a caption or
    // border.
    case WM_NCHITTEST:
      if (m_bWindowed) return false;
      *pResult = HTCLIENT;
      return true;
    case WM_ENTERMENULOOP:
      // The flag keeps a repeated enter message from taking a second pause.
      if (!m_bInMenuLoop) {
        m_bInMenuLoop = true;
        SetPause(true);
      }
      return false;
    case WM_EXITMENULOOP:
      m_bInMenuLoop = false;
      SetPause(false);
      return false;
    case WM_ENTERSIZEMOVE:
      if (!m_bInSizeMove) {
        m_bInSizeMove = true;
        SetPause(true);
      }
      return false;
    case WM_EXITSIZEMOVE:
      m_bInSizeMove = false;
      SetPause(false);
      // The size is applied once, after the drag, instead of resetting the device at each step.
      // HandleSizeChange takes its own pause.
      HandleSizeChange();
      return false;
    case WM_POWERBROADCAST:
      if (wParam != kPowerQuerySuspend && wParam != kPowerResumeSuspend) return false;
      *pResult = TRUE;
      return true;
  }
  return false;
}

// Refreshes the stored rectangles and resets the device only if the client size changed. A window
// that was merely moved gets new bounds and returns S_OK without a reset.
HRESULT CNDxGraphics::HandleSizeChange() {
  if (m_bShutdown || m_bIgnoreSizeChange) return S_OK;
  // Copied before GetClientRect overwrites it, since the comparison below needs the previous size.
  const RECT old = m_rcWindowClient;
  GetWindowRect(m_hWndDevice, &m_rcWindowBounds);
  GetClientRect(m_hWndDevice, &m_rcWindowClient);
  const LONG width = m_rcWindowClient.right - m_rcWindowClient.left;
  const LONG height = m_rcWindowClient.bottom - m_rcWindowClient.top;
  if (width == old.right - old.left && height == old.bottom - old.top) return S_OK;
  SetPause(true);
  // The size goes to two places: m_d3dpp for the Reset below, and m_Settings so that a later
  // BuildPresentParams gives the same size.
  m_d3dpp.BackBufferWidth = static_cast<UINT>(width);
  m_d3dpp.BackBufferHeight = static_cast<UINT>(height);
  m_Settings.Windowed_Width = width;
  m_Settings.Windowed_Height = height;
  HRESULT hr = S_OK;
  if (m_pd3dDevice != nullptr) {
    hr = Reset3DDevice();
    // A lost device is not an error here: the flag makes RestoreLostDevice try again later.
    if (hr == D3DERR_DEVICELOST) {
      m_bDeviceLost = true;
      hr = S_OK;
    } else if (FAILED(hr)) {
      hr = SwitchFailure(hr);
    }
  }
  SetPause(false);
  return hr;
}

// Keeps D3DERR_OUTOFVIDEOMEMORY and turns any other code into GRAPHICS_ERR_SWITCH_FAILED. The
// caller gets that code, not the result of DisplayError.
HRESULT CNDxGraphics::SwitchFailure(HRESULT result) {
  if (result != D3DERR_OUTOFVIDEOMEMORY) result = GRAPHICS_ERR_SWITCH_FAILED;
  DisplayError(result, 1, nullptr);
  return result;
}

// Resets the device with the current m_d3dpp, so the parameters must be filled in first and the
// device must exist. Direct3D 9 refuses a Reset while default-pool resources are alive, hence the
// release beforehand.
HRESULT CNDxGraphics::Reset3DDevice() {
  if (m_bDeviceObjectsRestored) {
    // Cleared before the Reset, so if that fails, the next attempt does not release the same
    // resources again.
    m_bDeviceObjectsRestored = false;
    ReleaseDeviceResources();
  }
  if (const HRESULT hr = m_pd3dDevice->Reset(&m_d3dpp); FAILED(hr)) return hr;
  ReadBackBufferDesc();
  if (!m_bWindowed && m_bShowCursorWhenFullscreen) m_pd3dDevice->ShowCursor(TRUE);
  // If restoring stops halfway, what was already made is released, or it would block the next
  // Reset.
  if (const HRESULT hr = ResetDeviceResources(); FAILED(hr)) {
    ReleaseDeviceResources();
    return hr;
  }
  m_bDeviceObjectsRestored = true;
  return S_OK;
}

// Applies the stored bounds and takes the window out of the topmost group. It does nothing in
// fullscreen.
void CNDxGraphics::PlaceWindow() {
  if (!m_bWindowed) return;
  SetWindowPos(m_hWndDevice, HWND_NOTOPMOST, m_rcWindowBounds.left, m_rcWindowBounds.top,
               m_rcWindowBounds.right - m_rcWindowBounds.left, m_rcWindowBounds.bottom - m_rcWindowBounds.top,
               SWP_SHOWWINDOW);
}

// Flips the mode, then either resets the existing device or builds a new one.
HRESULT CNDxGraphics::SwitchFullscreen() {
  // Read before the flip, and pNew after it, so that the two modes' combinations can be compared.
  const t_NDxEnumDeviceCombo* pOld = m_Settings.DeviceCombo();
  SetPause(true);
  // Changing the style and resetting can send WM_SIZE; without this flag HandleSizeChange would
  // start a second reset inside the first.
  m_bIgnoreSizeChange = true;
  m_bWindowed = !m_bWindowed;
  m_Settings.IsWindowed = m_bWindowed;
  SetWindowStyleForMode();
  const t_NDxEnumDeviceCombo* pNew = m_Settings.DeviceCombo();
  HRESULT hr;
  // A Direct3D 9 device is tied to its adapter and device type, so Reset is enough only if both
  // stay the same.
  if (pOld != nullptr && pNew != nullptr && pOld->AdapterOrdinal == pNew->AdapterOrdinal &&
      pOld->DevType == pNew->DevType) {
    BuildPresentParams();
    hr = Reset3DDevice();
  } else {
    Cleanup3DEnvironment();
    hr = Create3DEnvironment(0);
  }
  m_bIgnoreSizeChange = false;
  if (FAILED(hr)) {
    // A failed move to fullscreen returns the flags, style, menu and placement to windowed before
    // the error is reported.
    if (!m_bWindowed) {
      m_bWindowed = m_Settings.IsWindowed = true;
      SetWindowStyleForMode();
      PlaceWindow();
    }
    return SwitchFailure(hr);
  }
  PlaceWindow();
  GetClientRect(m_hWndDevice, &m_rcWindowClient);
  SetPause(false);
  return S_OK;
}

// Its pause encloses the one in SwitchFullscreen: on success the count rises by 2 and falls back,
// so nothing becomes active midway.
HRESULT CNDxGraphics::ToggleWindowMode() {
  SetPause(true);
  HRESULT hr = SwitchFullscreen();
  if (FAILED(hr)) hr = DisplayError(GRAPHICS_ERR_SWITCH_FAILED, 1, nullptr);
  SetPause(false);
  return hr;
}

// Mode 1 toggles, 2 asks for windowed and 3 for fullscreen. Asking for the current mode returns
// S_OK without touching the device; other values give E_FAIL.
HRESULT CNDxGraphics::SetWindowMode(int mode) {
  if ((mode == 2 && m_bWindowed) || (mode == 3 && !m_bWindowed)) return S_OK;
  if (mode < 1 || mode > 3) return E_FAIL;
  return ToggleWindowMode();
}

// Unlike SwitchFullscreen, searches for a windowed combination afresh and always rebuilds the
// device. If none is found, it returns before anything is changed.
HRESULT CNDxGraphics::SwitchToWindowed() {
  if (m_bWindowed) return S_OK;
  if (!FindWindowedMode(false, false)) return E_FAIL;
  m_bWindowed = true;
  SetPause(true);
  Cleanup3DEnvironment();
  if (const HRESULT hr = Create3DEnvironment(0); FAILED(hr)) return DisplayError(hr, 1, nullptr);
  SetPause(false);
  return S_OK;
}

// Follows m_bWindowed, which must be set beforehand. The menu is detached for fullscreen and its
// handle kept in m_hSavedMenu until the window is windowed again.
HRESULT CNDxGraphics::SetWindowStyleForMode() {
  if (m_bWindowed) {
    if (static_cast<uint32_t>(GetWindowLongA(m_hWndDevice, GWL_STYLE)) != m_dwWindowStyle)
      SetWindowLongA(m_hWndDevice, GWL_STYLE, static_cast<LONG>(m_dwWindowStyle));
    if (m_hSavedMenu != nullptr) {
      SetMenu(m_hWndDevice, m_hSavedMenu);
      m_hSavedMenu = nullptr;
    }
    return S_OK;
  }
  if (static_cast<DWORD>(GetWindowLongA(m_hWndDevice, GWL_STYLE)) != kFullscreenStyle)
    SetWindowLongA(m_hWndDevice, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
  // The menu is saved only when none is held, so a repeated fullscreen call cannot replace the
  // saved handle with null.
  if (m_hSavedMenu == nullptr) {
    m_hSavedMenu = GetMenu(m_hWndDevice);
    SetMenu(m_hWndDevice, nullptr);
  } else if (GetMenu(m_hWndDevice) != nullptr) {
    SetMenu(m_hWndDevice, nullptr);
  }
  return S_OK;
}

// Rebuilds the whole environment for the given size, depth and rate, with size messages ignored
// throughout.
HRESULT CNDxGraphics::ChangeDisplayMode(int width, int height, int colorDepth, int refreshRate, int mode) {
  SetPause(true);
  m_bIgnoreSizeChange = true;
  const D3DFORMAT format = GetDisplayFormatForDepth(colorDepth);
  const bool bWasWindowed = m_Settings.IsWindowed;
  if (mode < 0 || mode > 3) {
    NASSERT_FAIL("ChangeDisplayMode: unknown mode");
    m_bIgnoreSizeChange = false;
    SetPause(false);
    return E_FAIL;
  }
  // Indexed by mode: 0 keeps the current state, 1 toggles, 2 is windowed, 3 is fullscreen.
  // Example: when windowed, the table is true, false, true, false, so mode 1 selects fullscreen.
  // The range check above protects the index.
  const bool bWindowedChoice[] = {m_bWindowed, !m_bWindowed, true, false};
  m_Settings.IsWindowed = bWindowedChoice[mode];
  const D3DDISPLAYMODE wanted{static_cast<UINT>(width), static_cast<UINT>(height),
                              static_cast<UINT>(refreshRate), format};
  m_Settings.DisplayMode() = wanted;
  Cleanup3DEnvironment();
  if (m_Settings.IsWindowed) {
    RECT rect{0, 0, width, height};
    // Width and height are client sizes, and this adds the frame. In fullscreen the menu is
    // detached, so the saved handle tells whether the window will have one. Left and top of the
    // bounds stay, so the window keeps its corner.
    AdjustWindowRect(&rect, m_dwWindowStyle,
                     m_bWindowed ? GetMenu(m_hWndDevice) != nullptr : m_hSavedMenu != nullptr);
    m_rcWindowBounds.right = m_rcWindowBounds.left + (rect.right - rect.left);
    m_rcWindowBounds.bottom = m_rcWindowBounds.top + (rect.bottom - rect.top);
    m_Settings.Windowed_Width = width;
    m_Settings.Windowed_Height = height;
  }
  HRESULT hr = Create3DEnvironment(0);
  if (FAILED(hr)) {
    m_Settings.IsWindowed = bWasWindowed;
    m_Settings.DisplayMode() = wanted;
    Cleanup3DEnvironment();
    hr = Create3DEnvironment(0);
  }
  m_bIgnoreSizeChange = false;
  SetPause(false);
  if (FAILED(hr))
    return DisplayError(hr == D3DERR_OUTOFVIDEOMEMORY ? hr : GRAPHICS_ERR_SWITCH_FAILED, 1, nullptr);
  return S_OK;
}

// The settings dialog does not exist here: it always counts as cancelled.
HRESULT CNDxGraphics::SelectDeviceDialog() {
  return S_OK;
}

HRESULT CNDxGraphics::ShowSettingsDialog() {
  SetPause(true);
  const HRESULT hr = SelectDeviceDialog();
  SetPause(false);
  return hr;
}

// Also drives the normal frame: with no loss recorded it goes straight to RenderFrame. Recovery
// takes two calls, because a successful reset returns with m_bDeviceLost still set; the next call
// finds the device usable, clears the flag and renders.
HRESULT CNDxGraphics::RestoreLostDevice() {
  if (m_bDeviceLost && m_pd3dDevice != nullptr) {
    const HRESULT test = m_pd3dDevice->TestCooperativeLevel();
    // The device cannot be reset yet, so the frame is skipped without an error.
    if (test == D3DERR_DEVICELOST) return S_OK;
    if (test == D3DERR_DEVICENOTRESET) {
      // The desktop format may have changed during the loss, and the windowed back buffer has to
      // follow it.
      if (m_bWindowed && m_Settings.pWindowed_AdapterInfo != nullptr) {
        m_pD3D->GetAdapterDisplayMode(m_Settings.pWindowed_AdapterInfo->AdapterOrdinal,
                                      &m_Settings.Windowed_DisplayMode);
        m_d3dpp.BackBufferFormat = m_Settings.Windowed_DisplayMode.Format;
      }
      if (FAILED(Reset3DDevice())) return DisplayError(GRAPHICS_ERR_SWITCH_FAILED, 1, nullptr);
      return S_OK;
    }
    if (FAILED(test)) return test;
    m_bDeviceLost = false;
  }
  if (const HRESULT hr = RenderFrame(); FAILED(hr)) return hr;
  OnFrameRendered();
  return S_OK;
}

// The result tells whether a present was attempted; a loss shows up only in m_bDeviceLost, which
// RestoreLostDevice reads.
HRESULT CNDxGraphics::Present() {
  if (m_bShutdown || !m_bActive || m_pd3dDevice == nullptr) return E_FAIL;
  if (m_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) m_bDeviceLost = true;
  return S_OK;
}

bool CNDxGraphics::EnableDialogBoxMode(bool bOn) {
  if (!m_bAllowDialogBoxMode) return false;
  m_bAlwaysDialogBoxMode = bOn;
  if (m_pd3dDevice != nullptr) m_pd3dDevice->SetDialogBoxMode(TRUE);
  return true;
}

HRESULT CNDxGraphics::PushDialogBoxMode() {
  NASSERT(m_bAllowDialogBoxMode);
  if (!m_bAllowDialogBoxMode) return E_FAIL;
  // Calls nest, and only the step from 0 to 1 reaches the device.
  if (++m_iSetDialogBoxMode == 1 && m_pd3dDevice != nullptr) return m_pd3dDevice->SetDialogBoxMode(TRUE);
  return S_OK;
}

HRESULT CNDxGraphics::PopDialogBoxMode() {
  NASSERT(m_bAllowDialogBoxMode);
  if (!m_bAllowDialogBoxMode) return E_FAIL;
  // An unmatched pop leaves the count at 0 and still returns S_OK.
  if (m_iSetDialogBoxMode <= 0) {
    NASSERT(m_iSetDialogBoxMode > 0);
    m_iSetDialogBoxMode = 0;
    return S_OK;
  }
  // Only the last pop switches the mode off, and not while m_bAlwaysDialogBoxMode holds it on.
  // Example: push, push, pop, pop calls the device at the first and fourth step.
  if (--m_iSetDialogBoxMode == 0 && !m_bAlwaysDialogBoxMode && m_pd3dDevice != nullptr)
    return m_pd3dDevice->SetDialogBoxMode(FALSE);
  return S_OK;
}

void CNDxGraphics::ForbidDisplayChange() {
  NASSERT(m_iForbitDisplayChange >= 0);
  ++m_iForbitDisplayChange;
}

// Gives back one ForbidDisplayChange and returns how many are still held; the count never drops
// below 0 here.
int CNDxGraphics::PermitDisplayChange() {
  NASSERT(m_iForbitDisplayChange > 0);
  if (m_iForbitDisplayChange > 0) --m_iForbitDisplayChange;
  return m_iForbitDisplayChange;
}

// Changes only the stored rectangle; the window follows at the next PlaceWindow. Example: bounds
// 100,100 to 900,700 moved to 0,0 become 0,0 to 800,600.
void CNDxGraphics::MoveWindowBounds(int x, int y) {
  const LONG width = m_rcWindowBounds.right - m_rcWindowBounds.left;
  const LONG height = m_rcWindowBounds.bottom - m_rcWindowBounds.top;
  m_rcWindowBounds = RECT{x, y, x + width, y + height};
}

}  // namespace qvk
