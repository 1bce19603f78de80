// The refine-slot panel under the item information window: one refine slot
// of the item, its effect's name and level and the description the game
// server sends on request (375 out, 376 in).
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"
#include "ItemKey.h"

#include <cstdint>

class CItemRecordCl;

class CGWRefineSlotInfoFrame : public CGWLayoutFrame {
 public:
  CGWRefineSlotInfoFrame() = default;
  ~CGWRefineSlotInfoFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;

  // The slot must exist; the description is asked for by the caller.
  void SetSlot(const CItemRecordCl& item, uint32_t slot);
  bool IsShowing(uint32_t effectId, uint32_t level) const {
    return effectId == m_nEffectId && level == m_nLevel;
  }
  // The server's description; an answer for another slot is dropped.
  void OnInfo(uint32_t effectId, uint32_t level, const char16_t* text);

  const CGWStaticText& NameText() const { return m_NameText; }
  const CGWStaticText& LevelText() const { return m_LevelText; }
  const CGWMsgTextListCtrl& MsgList() const { return m_MsgList; }

 private:
  t_ItemKey m_ItemKey;
  uint32_t m_nSlot = 0, m_nEffectId = 0, m_nLevel = 0;
  CGWStaticText m_NameText;
  CGWStaticText m_LevelText;
  CGWMsgTextListCtrl m_MsgList;
};
