// The status window's stat allocation page: seven base stats with their
// derived values and bonuses, read from the own status block as it draws,
// and the points the player places on them before sending. Only the pending
// counts live here; the confirm sends them (226) after a question and the
// clear, a confirmed send or the own level-up drops them.
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWUiSkinManager.h"

#include <cstdint>

class CCharaStatus;

class CGWUserStatus2 : public CGWBase {
 public:
  static constexpr int kRows = 7;
  static constexpr uint32_t kFirstArrowId = 5500;  // down 5500 + 2k, up 5501 + 2k
  static constexpr uint32_t kConfirmId = 5514;
  static constexpr uint32_t kClearId = 5515;
  static constexpr uint32_t kBoxId = 5516;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // An arrow pressed: true when a point moved (sound 4), false when refused (sound 5).
  bool AdjustStat(uint32_t ctrlId);
  void ClearAllocation();

  int32_t Pending(int row) const { return m_anAlloc[row]; }
  int32_t Used() const { return m_nUsed; }
  // Slot 2k down and 2k + 1 up of row k, 14 confirm, 15 clear.
  CGWButtonCtrl& Button(int slot) { return m_Buttons[slot]; }

 private:
  // Points left and, for rows 2 to 6, the cap not reached by one more point.
  bool CanRaise(const CCharaStatus& status, int row) const;
  void UpdateButtons(const CCharaStatus* status);
  bool OpenConfirmBox();
  void DrawRows(CGWDrawContext* ctx, const CCharaStatus& status, int job, int l, int t);
  void DrawLines(CGWDrawContext* ctx, int l, int t);

  int32_t m_anAlloc[kRows] = {};
  int32_t m_nUsed = 0;
  CGWButtonCtrl m_Buttons[16];
  CGWUiSkinManager m_Skin;
};
