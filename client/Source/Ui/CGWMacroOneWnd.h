// One slot of the macro page: the macro of its number by icon and name. A
// click tells the owner, a double click runs the macro, the context menu
// edits, copies, pastes and deletes it, and a drag puts it on a shortcut bar.
#pragma once

#include <cstdint>

#include "CGWBase.h"
#include "CGWDragIconImage.h"

#include <Sys_TNref_ptr.h>

class CGWMacroOneWnd : public CGWBase {
 public:
  enum : uint32_t { kMenuEdit = 10000, kMenuCopy = 10001, kMenuPaste = 10002, kMenuDelete = 10003, kMenuCancel = 10004 };

  static constexpr uint32_t kFrameFirstImage = 65;

  CGWMacroOneWnd() = default;
  ~CGWMacroOneWnd() override;

  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseMove(uint32_t keys, int x, int y) override;
  int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  void OnCaptureLost(CGWBase* window) override;
  int OnContextMenu(uint32_t keys, int x, int y) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetNumber(uint32_t dwNumber) { m_dwNumber = dwNumber; }
  uint32_t Number() const { return m_dwNumber; }
  int PressState() const { return m_nPress; }
  bool IsDragging() const { return m_bDragging; }
  CGWDragIconImage* DragImage() const { return m_pDragImage.Get(); }

  // Runs the macro unless another one is still between its lines.
  void Run() const;
  // A menu command of the context menu.
  void RunMenu(uint32_t dwCommand);

  // The macro's icon lifted under the mouse.
  void BeginDragMacro();
  // Puts the image away; released outside the slot over a shortcut bar
  // slot, the macro goes onto that slot (91).
  void EndDragMacro();

 private:
  bool Inside(int x, int y) const;
  // The image put away without a drop.
  void StopDrag();
  void DropOnBar() const;

  uint32_t m_dwNumber = 0;
  int m_nPress = 0;
  bool m_bTracking = false;
  bool m_bDragging = false;
  qvk::TNref_ptr<CGWDragIconImage> m_pDragImage;
};
