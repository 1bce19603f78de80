// The membership card window: the card's icon and a few lines about its
// circle, with "命名" (found a circle with a blank card) and "発行" (issue
// further cards into the bag). The item information router hands it the
// cards.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWGuildNameWnd.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWWhiteFrame.h"
#include "CItemRecordCl.h"
#include "ItemKey.h"

#include <cstdint>
#include <memory>

class CGWNumInputFrame;

class CGWGuildCardInfoFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kNameId = 1, kIssueId = 2;
  static constexpr uint32_t kNameWndId = 57, kCountId = 79;
  static constexpr uint32_t kTextColor = 0xFF50463C;

  CGWGuildCardInfoFrame();
  ~CGWGuildCardInfoFrame() override;

  void ShowCard(const CItemRecordCl* pItem);
  void UpdateText();
  void Refresh();
  void OnGuildRes(uint32_t dwId, uint32_t dwResult);
  void ResetCard();
  void OpenNameWnd();
  void AskIssueCount();
  void OpenCountInput(int32_t nMin, int32_t nMax, int32_t nValue);

  const t_ItemKey& CardKey() const { return m_CardKey; }
  uint32_t GuildId() const { return m_dwGuildId; }
  bool IsOwnCard() const { return m_bOwnCard; }
  CGWMsgTextListCtrl& TextList() { return m_Text; }
  CGWIconViewCtrl& Icon() { return m_Icon; }
  CGWButtonCtrl& IssueButton() { return m_Issue; }
  CGWButtonCtrl& NameButton() { return m_Name; }
  CGWGuildNameWnd& NameWnd() { return m_NameWnd; }
  CGWNumInputFrame* CountInput() const { return m_pCount; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnShowStateChanged() override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

 private:
  // The shown card is still in the own bag or equipment.
  bool CardHeld() const;
  // The card, the circle manager and an own card; a card no longer held is
  // reset. False when the button does nothing.
  bool ButtonReady();
  void AddLine(const char16_t* pszText) { m_Text.AddColorLine(pszText, kTextColor); }
  void Clear();
  void CloseNameWnd();
  void CloseCountInput();
  void OnCountEntered(int32_t nCount);

  std::unique_ptr<CItemRecordCl> m_pItem;
  t_ItemKey m_CardKey{};
  uint32_t m_dwGuildId = 0;
  bool m_bOwnCard = true;
  CGWIconViewCtrl m_Icon;
  CGWMsgTextListCtrl m_Text;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Issue;
  CGWButtonCtrl m_Name;
  CGWGuildNameWnd m_NameWnd;
  CGWNumInputFrame* m_pCount = nullptr;
};
