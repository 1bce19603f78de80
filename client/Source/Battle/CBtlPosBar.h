// The battle HUD's small bar with one marker per battle actor at its place
// on the battle field, and a mark over the own target.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <cstdint>
#include <memory>

namespace qvk {
class CNImage;
}
class CBtlActorCl;
class CBtlActorManagerCl;

struct t_BtlPosBarCell {
  float afSize[2];
  float afTex[4];  // left, top, right, bottom as fractions of the texture
  uint32_t dwColour;
};

class CBtlPosBar {
 public:
  enum ECell : int32_t {
    CELL_OWN = 0,
    CELL_LEADER = 4,
    CELL_OTHER_PC = 5,
    CELL_ENEMY = 6,
    CELL_TARGET = 7,
    CELL_BAR = 8
  };
  static constexpr int32_t kCellCount = 9;
  static constexpr const char* kImageFile = "ui\\image\\ui_005.tga";

  CBtlPosBar() = default;
  ~CBtlPosBar();
  CBtlPosBar(const CBtlPosBar&) = delete;
  CBtlPosBar& operator=(const CBtlPosBar&) = delete;

  // Only the first call loads the image and builds the cells.
  bool Load();
  // The markers of the manager's actors; the scroll is the battle view's.
  void Draw(CGWDrawContext* ctx, const CBtlActorManagerCl& actors, float fScrollX, float fScrollY);
  // The cell of a battle actor's marker.
  static int32_t CellFor(const CBtlActorCl& actor);
  // The top-left corner of a marker at the offset (dx, dy).
  static void CellCorner(float fScrollX, float fScrollY, float dx, float dy, float& x, float& y);
  // The offset of an actor's marker from the bar's origin.
  static void MarkerOffset(const CBtlActorCl& actor, float& dx, float& dy);

  bool IsLoaded() const { return m_byLoaded != 0; }
  const t_BtlPosBarCell* GetCells() const { return m_pCells.get(); }
  int32_t GetCellCount() const { return m_nCellCount; }

 private:
  void DrawCell(CGWDrawContext* ctx, int32_t nCell, float fScrollX, float fScrollY, float dx, float dy);

  qvk::CNImage* m_pImage = nullptr;
  std::unique_ptr<t_BtlPosBarCell[]> m_pCells;
  int32_t m_nCellCount = 0;
  uint8_t m_byLoaded = 0;
};

using CBtlHudImage = CBtlPosBar;
