// The party's ranks: each member a small figure on a scale of fourteen
// places; the leader drags figures to free places and sends the new ranks.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "Social/PartyRankData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CCharaDrawCl;

class CGWPartyRanks : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kOk = 1000, kClose = 1001;
  static constexpr int kPlaces = 14;

  struct t_Row {
    uint64_t m_qwId = 0;
    int32_t m_nServerRank = 0;
    int32_t m_nPlacedRank = 0;
    uint32_t m_adwKind[6] = {};
    uint32_t m_adwParts[32] = {};
    std::unique_ptr<CCharaDrawCl> m_pFigure;
    bool m_bReady = false;
  };

  CGWPartyRanks();
  ~CGWPartyRanks() override;

  // From the rank data answer: the own party's members with their ranks and
  // their looks.
  void SetData(bool bEdit, const std::vector<t_RankLook>& looks);
  void Clear();
  // Members gone leave the scale; the others take the party's ranks.
  void SyncParty();
  // The place under a client x, clamped to the scale.
  static int PlaceAt(int x);
  static int PlaceX(int nPlace) { return 486 - 36 * nPlace; }

  const std::vector<t_Row>& Rows() const { return m_Rows; }
  bool IsEditable() const { return m_byEdit != 0; }
  bool IsDragging() const { return m_dwDragging != 0; }
  CGWButtonCtrl& OkButton() { return m_Ok; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseMove(uint32_t keys, int x, int y) override;
  void OnCaptureLost(CGWBase* window) override;
  int OnSetCursor(int hit) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  void PrepareFigure(t_Row& row);
  // The row standing on the place (placed ranks), or null.
  t_Row* RowOnPlace(int nPlace);
  const t_Row* RowUnder(int x, int y) const;
  void EndDrag();
  void SendRanks();

  std::vector<t_Row> m_Rows;
  uint8_t m_byEdit = 0;
  CGWButtonCtrl m_Ok;
  CGWButtonCtrl m_CloseButton;
  uint32_t m_dwDragging = 0;
  uint64_t m_qwDragId = 0;
  POINT m_ptDragStart{0, 0};
  POINT m_ptMouse{-1, -1};
};
