// The main window's watch on plugged and pulled USB devices: it takes every
// WM_DEVICECHANGE, makes the input devices again when a device came or went
// and, while a character plays, says in the chat which game pad it was.
#pragma once

#include <Sys_CNDeviceNotification.h>
#include <Win_CWinMsgRouter.h>

#include <string>

class CUsbDeviceChangeMsgRouter : public qvk::CNWinMsgRouter {
 public:
  static constexpr uint32_t kPadArrivedMessage = 4600;
  static constexpr uint32_t kPadRemovedMessage = 4601;

  ~CUsbDeviceChangeMsgRouter() override { Unregister(); }
  // Clears the pending flags and asks for the window's USB notifications.
  void Register(HWND hWnd);
  // Ends the notifications and clears the pending flags.
  void Unregister();
  // WM_DEVICECHANGE: handled (result TRUE); every other message is not.
  UINT Route(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  bool IsArrivalPending() const { return m_bArrivalPending; }
  bool IsRemovalPending() const { return m_bRemovalPending; }

 private:
  // A device interface, or any device node when registration was not possible.
  bool IsDeviceOfInterest(LPARAM lParam) const;
  // When a flag waits: the input devices made again, with the chat line.
  void RecreateInput();
  // Joystick 0's product name; empty without one.
  static std::u16string PadName();

  bool m_bArrivalPending = false;
  bool m_bRemovalPending = false;
  qvk::CNDeviceNotification m_Notification;
};
