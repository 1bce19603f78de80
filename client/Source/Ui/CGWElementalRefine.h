// The elemental synthesis window a non-player character opens: one own item
// dropped as the material, an element stone chosen, and the request that
// raises that element's level for glyph vials and a fee. Closing it answers
// the server's selection.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"
#include "ItemKey.h"

#include <cstddef>
#include <cstdint>

class CItemRecordCl;

class CGWElementalRefine : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kRefineId = 2000, kEndId = 2001;
  static constexpr uint32_t kStoneViewId = 2002;
  static constexpr int kWaitFrames = 120;
  static constexpr int kTextCount = 34, kFrameCount = 25;
  // Text indices of the values the window rewrites.
  static constexpr int kNameText = 1, kOwnedText = 30, kNeededText = 32, kFeeText = 33;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  void SetSelectContext(uint32_t a, uint32_t b) {
    m_dwSelectA = a;
    m_dwSelectB = b;
  }
  void Open();
  void Close();
  bool SetMaterial(const t_ItemKey& key, bool check);
  void OnElmRefineOutcome(const uint8_t* pMsg, size_t uSize);
  void SelectStone(int index);
  // The checks of the "合成" button; the confirmation box when they pass.
  void ShowConfirmBox();

  bool IsOpen() const { return m_bOpen != 0; }
  // Open and waiting for the server's outcome.
  bool IsBusy() const { return m_bOpen != 0 && m_nWait >= 0; }
  int Wait() const { return m_nWait; }
  uint32_t ElementMask() const { return m_dwElementMask; }
  const t_ItemKey& ItemKey() const { return m_ItemKey; }
  const CGWStaticText& Text(int index) const { return m_Text[index]; }
  CGWIconViewCtrl& StoneView() { return m_StoneView; }
  const CGWIconViewCtrl& ItemView() const { return m_ItemView; }

 private:
  bool CreateTexts();
  bool CreateViews();
  void PlaySound(int id);
  void ResetDisplay();
  bool RefreshLists();
  bool CanUseMaterial(const t_ItemKey& key, bool checkDamage) const;
  void WriteLevels(const CItemRecordCl& item);
  // The material's record and the chosen stone's element level; false (after
  // the refusal's message) when a check fails.
  bool CheckRequest(bool checkDamage, uint32_t& level);
  void OnConfirmed();
  void SendRequest();

  CGWStaticText m_Text[kTextCount];
  CGWWhiteFrame m_Frame[kFrameCount];
  CGWIconViewCtrl m_StoneView;
  CGWIconViewCtrl m_GlyphVialView;
  CGWIconViewCtrl m_ItemView;
  CGWButtonCtrl m_RefineBtn;
  CGWButtonCtrl m_EndBtn;
  t_ItemKey m_ItemKey;
  uint32_t m_dwElementMask = 0;
  uint32_t m_dwSelectA = 0;
  uint32_t m_dwSelectB = 0;
  int m_nWait = -1;
  int m_nOutcome = 1;
  uint8_t m_bOpen = 0;
};

// Glyph vials that raising an element from level L takes: 1 below 3, 2
// below 6, 3 below 9, 4 otherwise.
int GetElmGlyphVialCost(uint32_t level);
// The outcome of message 368 (at 40); false for a message too short for it.
bool DecodeElmRefineOutcome(const uint8_t* pMsg, size_t uSize, uint32_t* pOutcome);
