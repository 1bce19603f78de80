// The panel of the equipment window: sixteen one-item slot views over their
// slot pictures. Items come off by dragging them out and are used with a
// double click; every change is a request.
#pragma once

#include "CGWBase.h"
#include "CGWBorder.h"
#include "CGWIconViewCtrl.h"
#include "CGWUiSkinManager.h"
#include "Item/CCharaModelView.h"
#include "ItemKey.h"

#include <cstdint>

class CActorCl;
class CItemRecordCl;
struct CGWIconViewDrawInfo;

class CGWEquipWnd : public CGWBase {
 public:
  static constexpr uint32_t kSlotCount = 16;
  static constexpr uint32_t kFirstSlotId = 3000;  // slot s is control s + 2999

  CGWEquipWnd() = default;
  ~CGWEquipWnd() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 80 */ int DrawSkinBackground(CGWDrawContext* ctx) override;
  /* 84 */ int OnUpdate() override;

  bool SetSlotItem(const t_ItemKey& key, uint32_t slot, uint32_t icon, int32_t count, bool showCount);
  bool ClearSlotItem(const t_ItemKey& key);
  void ClearAllSlots();
  // Slot 4 or slot 15 at their shared place, by the own character's job.
  void ApplyCharaType();
  // The one of the two that a job never shows: slot 4 for jobs 1 and 3,
  // slot 15 for the others.
  static uint32_t HiddenSlotOfJob(uint32_t job) { return job == 1 || job == 3 ? 4 : 15; }
  void ClearSlotSelection(const CGWBase* keep);
  // Figure 0 and figure 1 rebuilt from the actor.
  void SetCharaModel(const CActorCl& actor);
  const CCharaModelView& Figure(int n) const { return m_Figures[n]; }
  // The view of slot 1..16, or null.
  CGWIconViewCtrl* SlotView(uint32_t slot);

 private:
  // The slot of a view among the slots, or 0.
  uint32_t SlotOf(const CGWBase* sender) const;
  t_ItemKey SlotKey(uint32_t slot) const;
  int OnSlotDropped(uint32_t slot, int index, bool inside);
  const CItemRecordCl* SlotRecord(uint32_t slot) const;
  int ShowSlotInfo(uint32_t slot);
  int FillSlotTip(uint32_t slot, CGWIconViewDrawInfo* info);

  CGWIconViewCtrl m_Slots[kSlotCount];
  CCharaModelView m_Figures[2];
  CGWUiSkinManager m_Skin;
  CGWBorder m_Separator;
};
