// The panel of the equipment window: sixteen one-item slot views over their
// slot pictures. Items come off by dragging them out and are used with a
// double click; every change is a request.
#pragma once

#include "CGWBase.h"
#include "CGWIconViewCtrl.h"
#include "CGWUiSkinManager.h"
#include "ItemKey.h"

#include <cstdint>

class CGWEquipWnd : public CGWBase {
 public:
  static constexpr uint32_t kSlotCount = 16;
  static constexpr uint32_t kFirstSlotId = 3000;  // slot s is control s + 2999

  CGWEquipWnd() = default;
  ~CGWEquipWnd() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 80 */ int DrawSkinBackground(CGWDrawContext* ctx) override;

  bool SetSlotItem(const t_ItemKey& key, uint32_t slot, uint32_t icon, int32_t count, bool showCount);
  bool ClearSlotItem(const t_ItemKey& key);
  void ClearAllSlots();
  // Slot 4 or slot 15 at their shared place, by the own character's job.
  void ApplyCharaType();
  void ClearSlotSelection(const CGWBase* keep);
  // The view of slot 1..16, or null.
  CGWIconViewCtrl* SlotView(uint32_t slot);

 private:
  // The slot of a view among the slots, or 0.
  uint32_t SlotOf(const CGWBase* sender) const;
  t_ItemKey SlotKey(uint32_t slot) const;
  int OnSlotDropped(uint32_t slot, int index, bool inside);

  CGWIconViewCtrl m_Slots[kSlotCount];
  CGWUiSkinManager m_Skin;
};
