// The battle's enemy list (window 75): a frame round the list of enemies,
// between one and four rows high while the list is short; with more enemies
// only its bottom edge stretches it, up to all rows.
#pragma once

#include "CGWBtlEnemyListWnd.h"
#include "CGWLayoutFrame.h"
#include "CGWUiSkinManager.h"

#include <cstdint>

class CGWBtlEnemyListFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kListId = 1000;
  static constexpr int kMaxShortRows = 4;

  int LoadSkin(const char* bcvFile) override;
  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int HitTest(POINT screen) override;
  int DrawFrame(CGWDrawContext* ctx) override;

  void Clear();
  void AddEnemy(uint64_t qwId);
  void RemoveEnemy(uint64_t qwId);
  // The height for 1 to 4 rows when forced or short; else it only shrinks
  // towards the height of all rows.
  void Relayout(bool bForce);
  void SyncTarget() { m_List.SyncTarget(); }
  // Shown again when the player left it open at the last battle.
  void RestoreVisibility();

  CGWBtlEnemyListWnd& List() { return m_List; }
  bool IsCompact() const { return m_bCompact != 0; }

  uint8_t m_bySavedVisible = 0;

 private:
  // The window height that shows n rows.
  int HeightForRows(int nRows) const;
  int ShortRows() const;

  CGWBtlEnemyListWnd m_List;
  uint32_t m_bCompact = 1;
  CGWUiSkinManager m_Skin;
};
