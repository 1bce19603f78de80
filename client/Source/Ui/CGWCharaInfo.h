// Another character on request (window 49): its face, name, job, title and
// party, its equipment in sixteen slots over their pictures and its comment
// ("非公開" while it keeps it private). Opened from the player menu or the
// friend window; the server's answer fills it. A close only hides it.
#pragma once

#include "CGWBorder.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWUiSkinManager.h"
#include "Item/CCharaModelView.h"

#include <cstdint>
#include <memory>
#include <string>

class CActorCl;
class CCharaFace;
class CItemRecordCl;

class CGWCharaInfo : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kSlotCount = 16;
  static constexpr uint32_t kFirstSlotId = 3000;
  static constexpr uint32_t kRequestFlags = 0x80000002;
  enum ELabel { kLabelNone = -1, kLabelTitle = 0, kLabelParty = 1 };

  CGWCharaInfo();
  ~CGWCharaInfo() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;
  int OnUpdate() override;

  // false for id 0; with bRequest the server is asked for the character (315).
  bool SetCharacter(uint64_t qwId, bool bRequest);
  // With bReload the window is filled from the actor the answer stored;
  // either way it shows (or closes when the actor is gone).
  void Refresh(bool bReload);
  void CloseIfOpen();

  uint64_t GetCharacter() const { return m_qwActorId; }
  CGWIconViewCtrl* SlotView(uint32_t slot);
  const RECT& TitleRect() const { return m_rcTitle; }
  const RECT& PartyRect() const { return m_rcParty; }
  int HoveredLabel() const { return m_nHovered; }
  const CGWMsgTextListCtrl& Comment() const { return m_Comment; }
  const CCharaModelView& Figure(int n) const { return m_Figures[n]; }
  // The four row values drawn for the actor: name, job, title, party ("---" without one).
  static std::u16string RowValue(const CActorCl& actor, int row, const CGWBase& page, uint32_t* color);

 private:
  // The item worn in the slot (1 to 16) as the slot's icon names it; null when none.
  const CItemRecordCl* SlotRecord(uint32_t slot) const;
  uint32_t SlotOf(const CGWBase* sender) const;

  const CActorCl* Actor() const;
  void FillSlots(const CActorCl& actor);
  // The label under the screen point, or kLabelNone.
  int LabelAt(POINT screen) const;
  void Close();

  uint64_t m_qwActorId = 0;
  std::unique_ptr<CCharaFace> m_pFace;
  CCharaModelView m_Figures[2];
  CGWIconViewCtrl m_Slots[kSlotCount];
  CGWBorder m_Separator;
  CGWUiSkinManager m_Skin;
  CGWMsgTextListCtrl m_Comment;
  RECT m_rcTitle{};
  RECT m_rcParty{};
  int m_nHovered = kLabelNone;
};
