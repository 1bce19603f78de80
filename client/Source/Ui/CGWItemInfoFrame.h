// The item information window (id 17): one item's icon and name and the
// lines built from its record and definition (condition, price, who may use
// it, equipment values, kinds, effects, description), with the buttons that
// open its refine slots and its element levels in the panels below it.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWElmRefineInfoFrame.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWRefineSlotInfoFrame.h"
#include "CGWUiSkinManager.h"
#include "CGWWhiteFrame.h"

#include "CItemRecordCl.h"
#include "ItemKey.h"

#include <cstdint>
#include <memory>

// Only references to these two types appear in this header, so a forward declaration of each is
// enough. CItemRecordCl is different: the initializer of m_pItem and the defaulted destructor both
// need the complete type, which is why its header is included above.
class CActorCl;
struct t_ItemInfoDef;

// The controls and both panels are held by value, so they live exactly as long as the frame, and a
// reference taken from an accessor must not outlive it. A new frame is unfilled, with source and
// index at -1 and no flags.
class CGWItemInfoFrame : public CGWLayoutFrame {
 public:
  // Sources.
  static constexpr int32_t kFromInventory = 2, kFromEquipment = 4, kFromBank = 8, kFromOwnTrade = 16,
                           kFromPartnerTrade = 32, kFromBasket = 0x800, kFromShop = 0x1000, kFromRecipe = 0x80000;
  // Flags.
  static constexpr uint32_t kShopBuy = 1, kShopSell = 2, kAlwaysShow = 4;
  static constexpr uint32_t kNormalColor = 0xFF50463C, kWarningColor = 0xFFE10000;

  CGWItemInfoFrame() = default;
  ~CGWItemInfoFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnDrawItem(CGWDrawContext* ctx, int value, CGWBase* sender) override;
  int HitTest(POINT screen) override;

  bool SetItem(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags);
  bool SetCookingRecipe(uint32_t itemId, uint32_t icon, int32_t source, int32_t index, uint32_t flags);
  bool SetRefineItem(const CItemRecordCl* item, int32_t source, int32_t index, uint32_t flags, uint32_t slot);
  // Message 376: the refine slot description for the panel.
  void OnRefineSlotInfo(uint32_t effectId, uint32_t level, const char16_t* text);

  void Reset();
  void FillContent();
  void ShowRefineSlot(uint32_t slot);
  void ShowElementPanel();

  bool IsFilled() const { return m_bFilled; }
  // Dereferences m_pItem without a check, so the pointer must never be left empty. Its initializer
  // supplies a default record, which lets this be called before an item has been set; IsFilled
  // tells the two states apart.
  const CItemRecordCl& Item() const { return *m_pItem; }
  const CGWMsgTextListCtrl& Lines() const { return m_MsgList; }
  const CGWIconViewCtrl& Icon() const { return m_IconView; }
  // Every number other than 1 gives the second button, so 0 or 3 is not reported as an error.
  CGWButtonCtrl& SlotButton(int n) { return n == 1 ? m_SlotButton1 : m_SlotButton2; }
  CGWButtonCtrl& ElementButton() { return m_ElementButton; }
  CGWElmRefineInfoFrame& ElementPanel() { return m_ElmInfo; }
  CGWRefineSlotInfoFrame& SlotPanel() { return m_SlotInfo; }
  // The skin part a button shows.
  uint32_t ButtonPicture(const CGWBase* button) const;

 private:
  void AddLine(const std::u16string& text, bool warning = false);
  bool ShowPanelBelow(CGWBase& panel);
  void FillButtons(const t_ItemInfoDef& def);
  void FillCondition();
  void FillPrice();
  void FillRequirements(const t_ItemInfoDef& def);
  void FillJobRequirements(const t_ItemInfoDef& def, const CActorCl& own);
  void FillEquipment(const t_ItemInfoDef& def);
  void FillKindsAndEffects(const t_ItemInfoDef& def);
  void ShowAndActivate();

  CGWIconViewCtrl m_IconView;
  CGWMsgTextListCtrl m_MsgList;
  std::unique_ptr<CItemRecordCl> m_pItem = std::make_unique<CItemRecordCl>();
  CGWWhiteFrame m_WhiteFrame;
  CGWButtonCtrl m_SlotButton1, m_SlotButton2, m_ElementButton;
  CGWElmRefineInfoFrame m_ElmInfo;
  CGWRefineSlotInfoFrame m_SlotInfo;
  CGWUiSkinManager m_Skin;
  t_ItemKey m_ItemKey;
  uint32_t m_nItemId = 0;
  bool m_bFilled = false;
  // The flag constants are separate bits and can be combined: kShopBuy with kAlwaysShow is 1 | 4 =
  // 5.
  uint32_t m_nFlags = 0;
  // The initial -1 equals none of the kFrom values but has all bits set, so a test such as
  // m_nSource & kFromShop would succeed on it. Compare with == or rule out -1 first.
  int32_t m_nSource = -1;
  int32_t m_nIndex = -1;
  uint32_t m_nIcon = 0;
};
