// One drawn figure of a character for a window: a character drawing built
// from an actor's look and displayed equipment. Figure 0 is the whole
// figure; figure 1 the alternate one (special head and body, no weapon).
// The owner draws the drawing's animation and steps its motion.
#pragma once

#include "WornParts.h"

#include <cstdint>
#include <memory>

struct IDirect3DDevice9;
class CActorCl;
class CCharaDrawCl;
class CDispEquipCl;


class CCharaModelView {
 public:
  static constexpr int kPartCount = 6;

  CCharaModelView();
  ~CCharaModelView();

  // Rebuilds the drawing; false when no character resource is found or the
  // drawing cannot be set up. The second flag changes nothing.
  bool Setup(const CActorCl& actor, uint8_t byFigure, bool bSecond);
  void Release();
  void StepMotion();
  // The figure at (x, y), scale 1, keeping the depth; nothing without a drawing.
  void Draw(IDirect3DDevice9* pDevice, int x, int y) const;

  CCharaDrawCl* GetDraw() const { return m_pDraw.get(); }
  const t_ModelPart& Part(int n) const { return m_aParts[n]; }
  uint64_t ActorId() const { return m_qwActorId; }

  // The six parts of a figure from displayed equipment (none: all zero).
  static void BuildParts(const CDispEquipCl* pEquip, uint8_t byFigure, t_ModelPart (&aOut)[kPartCount]);
  // The character resource of the actor's look, 0 when none.
  static uint32_t FindResource(const CActorCl& actor);

 private:
  t_ModelPart m_aParts[kPartCount];
  std::unique_ptr<CCharaDrawCl> m_pDraw;
  uint64_t m_qwActorId = 0;
};
