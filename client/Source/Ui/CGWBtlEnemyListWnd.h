// The rows of the battle enemy list: one enemy of the own battle a row,
// its name over an HP gauge, the own target's row on the selection band; a
// left click on a row makes that enemy the own target.
#pragma once

#include "CGWBase.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <optional>
#include <vector>

class CBtlActorCl;

class CGWBtlEnemyListWnd : public CGWBase {
 public:
  static constexpr int kRowHeight = 24;
  // The skin's part table, shared with the frame.
  static const CGWSkinPartName* SkinParts();

  int LoadSkin(const char* bcvFile) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // An id already listed is not added again.
  bool AddId(uint64_t qwId);
  void RemoveId(uint64_t qwId);
  void Clear();
  // top -1: the current top index; the top stays inside the list and the
  // scroll bar shows while rows are hidden.
  void UpdateScroll(int top);
  // The own battle target scrolled into view.
  void SyncTarget();
  RECT GetRowRect(int index) const;
  int RowFromPoint(POINT client) const;
  std::optional<uint64_t> GetIdAt(int index) const;
  const std::vector<uint64_t>& Ids() const { return m_Ids; }
  int TopIndex() const { return m_nTop; }
  int RowHeight() const { return m_nRowHeight; }

 private:
  void DrawRow(CGWDrawContext* ctx, const CBtlActorCl& enemy, const RECT& row, bool bOwnTarget);

  std::vector<uint64_t> m_Ids;
  int m_nTop = 0;
  int m_nRowHeight = kRowHeight;
  CGWUiSkinManager m_Skin;
};
