// The runtime of the in-game window system: the desktop, focus, capture,
// activation, the popup, modal, update and deferred-destroy lists.
#pragma once

#include "CGWImageSrcManager.h"
#include "CGWMetrics.h"
#include "CGWRenderSet.h"
#include "CGWUIDragImageControl.h"

#include <win32.h>

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

class CAnimCursorManager;
class CGWBase;
class CGWMenu;
class CGWPopupMenu;
class CGWMenuItemList;
struct CGWMenuItem;
class CGWToolTipCtrl;
struct CGWToolTipInfo;

namespace qvk {
class CNKeyMapper;
}

class CGWUISystem : public CGWMetrics {
 public:
  // Drag modes.
  static constexpr int kDragNone = 0;
  static constexpr int kDragMove = 1;
  static constexpr int kDragBox = 10;

  CGWUISystem(int screenW, int screenH);
  ~CGWUISystem() override;
  CGWUISystem(const CGWUISystem&) = delete;
  CGWUISystem& operator=(const CGWUISystem&) = delete;

  // Takes the desktop over and shows the cursor shapes through the manager (null: none);
  // false for a null desktop, a second call or a tooltip window that cannot be made.
  // The main window's cursor is remembered and kept.
  bool Init(CAnimCursorManager* cursorMan, CGWBase* desktop);
  // Destroys and deletes the desktop with its whole tree; the main window's
  // cursor of Init is put back.
  void Term();
  CGWBase* GetDesktop() const { return m_pDesktop; }

  // Result flags of ProcessInput.
  static constexpr uint32_t kInputFocus = 0x2;     // the focus is a window other than the desktop
  static constexpr uint32_t kInputCapture = 0x4;   // the capture is a window other than the desktop
  static constexpr uint32_t kInputConsumed = 0x8;  // a mouse event was consumed
  static constexpr uint32_t kInputModal = 0x10;    // a modal window exists

  // One frame of mouse, wheel and key input from the UI key mapper, then the
  // update list and the deferred destruction; 0x80000000 without a desktop.
  // blocked keeps the mouse away from the windows.
  uint32_t ProcessInput(qvk::CNKeyMapper* keys, bool blocked, uint8_t reserved);

  CGWBase* GetFocus() const { return m_pFocusWnd; }
  // The pointer's screen position of the last input frame.
  POINT GetMousePos() const { return m_ptMouse; }
  void SetFocus(CGWBase* wnd);
  CGWBase* GetActiveWindow() const { return m_pActiveWnd; }
  bool IsActiveWindow(const CGWBase* wnd) const { return wnd != nullptr && wnd == m_pActiveWnd; }
  bool IsInActiveWindow(const CGWBase* wnd) const;
  void ActivateWindow(CGWBase* wnd);
  // The ancestor (or the window) whose parent is the desktop.
  CGWBase* GetTopLevelWindow(CGWBase* wnd) const;
  CGWBase* FindTopLevelByCtrlID(uint32_t ctrlID) const;
  CGWBase* PickWindow(const POINT* screen) const;
  void GetScreenRect(RECT* out) const;
  // Takes the graphics device's back-buffer size; on a change every window hears of it
  // (message 76), the desktop takes the new size and its children keep inside it (message 58).
  bool CheckScreenSize();
  // Moves the window inside the screen rectangle, keeping its size; false for null.
  bool KeepOnScreen(CGWBase* wnd);
  // Grows a client rectangle into the window rectangle of the styles; always true.
  bool AdjustWindowRect(RECT* rc, uint32_t style, uint32_t exStyle, bool withBars) const;

  CGWBase* SetCapture(CGWBase* wnd);
  CGWBase* GetCapture() const { return m_pCaptureWnd; }
  void ReleaseCapture();
  void BeginDragMode(int mode, CGWBase* wnd, int box);
  void EndDragMode(CGWBase* wnd);
  int GetDragMode() const { return m_nDragMode; }
  CGWBase* GetDragWindow() const { return m_pDragWnd; }
  POINT* GetDragStartPos() { return &m_ptDragStart; }
  const RECT& GetDragStartRect() const { return m_rcDragStart; }
  int GetDragBox() const { return m_nDragBox; }
  // The first move report of a drag at the press point arms it.
  bool IsDragArmed() const { return m_bDragFlag; }
  void SetDragArmed() { m_bDragFlag = true; }

  bool HasModal() const { return !m_ModalList.empty(); }
  void AddModal(CGWBase* wnd);
  void RemoveModal(CGWBase* wnd);
  void AddPopup(CGWBase* wnd);
  void RemovePopup(CGWBase* wnd);

  // The popup menu: the context popup made here or one handed to TrackPopupMenu.
  // Destroys the previous popup menu and makes a new context popup; null when that fails.
  CGWPopupMenu* CreateContextPopup();
  // Closes the open popup menu, then shows the menu in the popup at (x, y) for
  // the owner and keeps the popup; false, keeping the popup menu, when the popup cannot show it.
  bool TrackPopupMenu(CGWPopupMenu* popup, CGWMenu* menu, uint32_t flags, int x, int y, uint32_t reserved,
                      CGWBase* owner);
  // Detaches and hides the popup menu; with track flag 0x10000000 its owner is activated again.
  void ClosePopupMenu();
  // Destroys a popup menu (null accepted), forgets it as the popup menu and
  // deletes it at the end of the frame; true.
  bool DestroyPopupMenu(CGWPopupMenu* popup);
  CGWPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }

  // Storage of the menus' item lists and items.
  CGWMenuItemList* CreateMenuItemList();
  void DestroyMenuItemList(CGWMenuItemList* list);
  CGWMenuItem* NewMenuItem();
  void DeleteMenuItem(CGWMenuItem* item);

  // A window is hidden: capture and focus inside it are given up.
  void ReleaseWindowRefs(CGWBase* wnd);
  // Slot 34 of the window, then of its ancestors while they answer 0 (never the desktop's but as the window).
  void DispatchKey(CGWBase* wnd, int uiKey, uint32_t mods);

  // UI cursor ids shown through the animated cursor manager.
  static constexpr int kCursorNormal = 1;
  static constexpr int kCursorGrab = 4;
  // Shows the animated cursor of a UI cursor id; 0.
  int SetCursorShape(int uiCursor);
  // The animated cursor id a UI cursor id shows.
  static int CursorOfShape(int uiCursor);

  // Hot keys: while the mouse is over no window, the held engine key with the pressed one
  // sends message 77 to the window. Adds an entry; false for a null window or a key code above 292.
  bool AddHotKey(CGWBase* wnd, uint16_t heldKey, uint16_t pressedKey, uint32_t param);
  // Held and pressed both 0 remove every entry of the window; otherwise the entry matching all four.
  void RemoveHotKey(CGWBase* wnd, uint16_t heldKey, uint16_t pressedKey, uint32_t param);
  // Takes the waiting window messages through the application's pre-translate step and dispatch;
  // false, posting the quit again, when it met the quit message.
  bool PumpMessages();

  void DestroyWindowLater(CGWBase* wnd);
  bool DestroyWindowNow(CGWBase* wnd);
  bool IsDestroyPending(const CGWBase* wnd) const;
  // The end of a frame: destroys the queued windows in order.
  void DestroyPendingWindows();
  // A window is gone: it leaves the update and deferred-destroy lists.
  void ForgetWindow(CGWBase* wnd);

  void AddUpdateWindow(CGWBase* wnd);
  void RemoveUpdateWindow(CGWBase* wnd);
  void UpdateWindows();

  // The whole UI of a frame: top-level windows back to front, each with its
  // popups above it, then the drag image above all.
  void Draw(CGWDrawContext* ctx, uint32_t param);
  CGWUIDragImageControl* GetDragImageControl() { return &m_DragImageCtrl; }
  // The UI image list.
  CGWImageSrcManager* GetImageSrc() { return &m_ImageSrc; }
  CGWRenderSet* GetRenderSet() { return &m_RenderSet; }
  void PreloadUIImages() { m_ImageSrc.LoadRange(1, 74); }
  void ReleaseUIImages() { m_ImageSrc.ClearTextures(); }

  // Tooltip states, and the requests that pass through them.
  static constexpr int kToolTipNone = 0;
  static constexpr int kToolTipHover = 1;
  static constexpr int kToolTipQuery = 2;
  static constexpr int kToolTipShow = 3;
  static constexpr int kToolTipShown = 4;
  static constexpr int kToolTipExpire = 5;
  static constexpr int kToolTipHide = 6;
  // Drives the tooltip machine; answers the new state (0 without a tooltip control).
  int SetToolTipState(CGWBase* wnd, const POINT* pt, int request);
  void HideToolTip() { SetToolTipState(nullptr, nullptr, kToolTipHide); }
  // The tooltip control takes the record for the current target; true.
  bool ShowToolTip(const CGWToolTipInfo* info);
  bool IsHoverElapsed(uint32_t ms) const;
  bool IsShowElapsed(uint32_t ms) const;
  // A window is being destroyed: a tooltip that belongs to its subtree goes, silently.
  void OnWindowDestroyed(CGWBase* wnd);
  int GetToolTipState() const { return m_nToolTipState; }
  CGWBase* GetToolTipTarget() const { return m_pToolTipTarget; }
  POINT GetToolTipPoint() const { return m_ptToolTip; }
  CGWToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }

  // Adds or replaces a UI sound; true.
  bool RegisterUISound(int id, int table, int sound);
  // Plays a registered UI sound through the game's sound-effect manager when UI sounds are on.
  void PlayUISound(int id);
  void PlayUISound0() { PlayUISound(0); }
  void PlayUISound1() { PlayUISound(1); }
  void PlayUISound2() { PlayUISound(2); }
  void PlayUISound3() { PlayUISound(3); }
  void PlayUISound4() { PlayUISound(4); }
  void PlayUISound5() { PlayUISound(5); }
  void PlayUISound6() { PlayUISound(6); }
  void PlayUISound7() { PlayUISound(7); }
  void PlayUISound8() { PlayUISound(8); }

  bool m_bUISound = true;
  bool m_bUIShown = true;
  bool m_bMoveLock = false;  // no window moves or resizes by mouse
  bool m_bFocusNoQuery = true;

 private:
  // The mouse and modifier state of one frame.
  struct FrameInput {
    POINT pos;
    int wheel;
    uint32_t pressed, released, dblclk, mods;
  };
  enum class Path { kClient, kNonClient };

  using Popups = std::vector<CGWBase*>;
  Popups VisiblePopups() const;
  void DrawChildren(CGWDrawContext* ctx, const std::list<CGWBase*>& children, bool topLevel, bool parentDrawn,
                    uint32_t param, const Popups& popups);
  void DrawPopupsIn(CGWDrawContext* ctx, const CGWBase* wnd, uint32_t param, const Popups& popups);
  void DrawWindow(CGWDrawContext* ctx, CGWBase* wnd, uint32_t param, const Popups& popups);

  // The active window loses the activation to next.
  void DeactivateActive(CGWBase* next);
  static FrameInput ReadInput(qvk::CNKeyMapper* keys);
  CGWBase* ChooseTarget(const POINT& pos);
  // Calls the handler of the window and, while it answers 0, of its parents below the desktop.
  template <typename Fn>
  int Bubble(CGWBase* wnd, const Fn& handler);
  int DispatchMouse(Path path, const FrameInput& in, bool moved, CGWBase* target);
  int DispatchButtonDown(Path path, uint32_t buttons, const FrameInput& in, CGWBase* target);
  int DispatchButtonUp(Path path, uint32_t buttons, const FrameInput& in, CGWBase* target);
  int DispatchWheel(const FrameInput& in, CGWBase* target);
  void DispatchKeys(qvk::CNKeyMapper* keys, uint32_t mods);
  void DispatchHotKeys(qvk::CNKeyMapper* keys);

  // Takes the tooltip window down: back under the desktop, timing stopped.
  void TakeDownToolTip();
  void SendToolTipEvent(int event, uint32_t now);
  // No target, idle, hover point at the mouse.
  void ForgetToolTip(uint32_t now);

  // A popup menu whose owner lies in a window being destroyed is closed without it.
  void ForgetPopupMenuOwner(CGWBase* wnd);
  // Deletes the popup menus destroyed since the last call.
  void DeleteRetiredPopups();

  CGWImageSrcManager m_ImageSrc;
  CGWPopupMenu* m_pPopupMenu = nullptr;
  std::vector<CGWPopupMenu*> m_RetiredPopups;  // destroyed, deleted at the end of the frame
  CGWToolTipCtrl* m_pToolTip = nullptr;
  CGWBase* m_pToolTipTarget = nullptr;
  uint32_t m_dwToolTipTime = 0;
  int m_nToolTipState = kToolTipNone;
  POINT m_ptToolTip{0, 0};
  std::map<int, std::pair<int, int>> m_UISoundMap;  // id -> table, sound number
  CGWRenderSet m_RenderSet{this};
  CGWUIDragImageControl m_DragImageCtrl;
  std::list<CGWBase*> m_ModalList;
  std::list<CGWBase*> m_PopupList;
  std::list<CGWBase*> m_UpdateList;
  std::list<CGWBase*> m_DestroyList;
  CGWBase* m_pActiveWnd = nullptr;
  CGWBase* m_pDesktop = nullptr;
  int m_nDragMode = kDragNone;
  POINT m_ptDragStart{0, 0};
  RECT m_rcDragStart{0, 0, 0, 0};
  CGWBase* m_pSavedCapture = nullptr;
  int m_nDragBox = 0;
  uint32_t m_dwDragTime = 0xFFFFFFFFu;
  bool m_bDragFlag = false;
  CGWBase* m_pCaptureWnd = nullptr;
  CGWBase* m_pDragWnd = nullptr;
  CGWBase* m_pClickWnd = nullptr;
  uint32_t m_nClickButtons = 0;
  uint32_t m_nClickMods = 0;
  POINT m_ptMouse{0, 0};
  POINT m_ptMousePrev{-1, -1};
  int m_nWheel = 0;
  CGWBase* m_pFocusWnd = nullptr;
  bool m_bTerminated = false;
  CAnimCursorManager* m_pCursorMan = nullptr;
  // The main window's cursor at Init, put back at Term.
  HCURSOR m_hSavedCursor = nullptr;
  struct HotKey {
    CGWBase* wnd;
    uint16_t held;
    uint16_t pressed;
    uint32_t param;
  };
  std::list<HotKey> m_HotKeyList;
};
