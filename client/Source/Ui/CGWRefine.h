// The item synthesis window a non-player character opens: two own items
// dropped as materials, the server's candidate results, and the synthesis
// request for the chosen one. Closing it answers the server's selection.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWRefineGlyphVial.h"
#include "CGWRefineItem.h"
#include "CGWStaticText.h"
#include "CGWTabCtrl.h"
#include "ItemKey.h"

#include <cstddef>
#include <cstdint>

struct t_RefineList;

class CGWRefine : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kRefineId = 20, kEndId = 21;
  static constexpr int kWaitFrames = 120;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  void SetSelectContext(uint32_t a, uint32_t b) {
    m_dwSelectA = a;
    m_dwSelectB = b;
  }
  void Open();
  void Close();
  bool SetMaterial(int slot, const t_ItemKey& key);
  // 0 or 1 over material panel A or B (screen point), else -1.
  int HitTestMaterialSlot(const POINT& pt) const;
  void OnRefineList(const uint8_t* pMsg, size_t uSize);
  void OnRefineOutcome(const uint8_t* pMsg, size_t uSize);
  void SelectResult(int n);
  // The fee and glyph vials covered; the shortage message otherwise.
  bool CanPayCost() const;
  bool HasFailureRisk() const;
  void SendRefineRequest();

  bool IsOpen() const { return m_bOpen != 0; }
  // Open and waiting for the server's outcome.
  bool IsBusy() const { return m_bOpen != 0 && m_nWait >= 0; }
  int Tabs() const { return m_ResultTab.GetTabCount(); }
  int CurrentResult() const { return m_nCurResult; }
  int32_t Fee() const { return m_GlyphVial.m_nFee; }
  int32_t GlyphVialsNeeded() const { return m_GlyphVial.m_nNeeded; }
  CGWRefineGlyphVial& GlyphVial() { return m_GlyphVial; }
  CGWTabCtrl& ResultTab() { return m_ResultTab; }
  int Wait() const { return m_nWait; }
  CGWRefineItem& Material(int slot) { return m_Material[slot]; }
  CGWRefineItem& Result(int n) { return m_Result[n]; }
  CGWButtonCtrl& RefineButton() { return m_RefineBtn; }

 private:
  void PlaySound(int id);
  void ResetResults();
  void SetResultTabs(int n);
  void ShowCandidates(const t_RefineList& list);
  void SetCosts();
  int LevelSum() const;
  void RefuseLastSlot();

  CGWStaticText m_Title;
  CGWRefineItem m_Material[2];
  CGWRefineItem m_Result[4];
  CGWRefineGlyphVial m_GlyphVial;
  int m_nCurResult = 0;
  uint32_t m_dwSelectA = 0;
  uint32_t m_dwSelectB = 0;
  uint32_t m_aResultId[4] = {};
  CGWTabCtrl m_ResultTab;
  CGWButtonCtrl m_RefineBtn;
  CGWButtonCtrl m_EndBtn;
  int m_nLastSlot = -1;
  uint8_t m_bOpen = 0;
  int m_nWait = -1;
  t_ItemKey m_ResultKey;
};

// The own items named "グリフバイアル"; 0 without an own actor or item list.
int CountOwnGlyphVials();
