// One character's face portrait, 96 x 96 pixels: up to five part instances
// of the face part manager chosen by the appearance and an expression, drawn
// in a fixed order; the owner starts blinking and talking, scales and turns it.
#pragma once

#include "t_CharaAppearance.h"

#include <d3d9.h>

#include <array>
#include <cstdint>

class CActorCl;
class CFaceDataManager;
struct t_FacePartData;

class CCharaFace {
 public:
  // Slots in drawing order.
  enum : size_t { SLOT_FACE, SLOT_HAIR, SLOT_EYE, SLOT_MOUTH, SLOT_CHOKER, SLOT_COUNT };

  explicit CCharaFace(CFaceDataManager* pManager);
  ~CCharaFace() { Release(); }
  CCharaFace(const CCharaFace&) = delete;
  CCharaFace& operator=(const CCharaFace&) = delete;

  // False for a null appearance; true otherwise, also with parts missing.
  bool Build(const t_CharaAppearance* pLook, uint32_t dwExpression);
  // The actor's portrait: its appearance from its character-kind record
  // (skin kind, sex, then the bytes 12 to 18), the game master's face for a
  // status with bit 24, else the happy face. False for a null actor.
  bool BuildFromActor(const CActorCl* pActor);
  // A face description in the layout of the character-kind record (six
  // little-endian words); parts held before are given back first.
  bool BuildFromKind(const std::array<uint8_t, 24>& desc, uint32_t dwExpression);
  void Draw(IDirect3DDevice9* pDevice, int x, int y, D3DCOLOR colour);
  // Start the eye (mouth) animation from where it stands, for the count of passes.
  void SetEyeLoop(int32_t nCount) { SetLoop(SLOT_EYE, nCount); }
  void SetMouthLoop(int32_t nCount) { SetLoop(SLOT_MOUTH, nCount); }
  void SetScale(float x, float y);
  void SetRotation(float angle);
  // Every animated part present has finished loading.
  bool IsReady() const;
  // The parts go back to the manager.
  void Release();

  bool IsBuilt() const { return m_bBuilt; }
  bool IsFaceOnly() const { return m_bFaceOnly; }
  const t_FacePartData* GetPart(size_t nSlot) const { return nSlot < SLOT_COUNT ? m_Parts[nSlot] : nullptr; }
  uint32_t GetCreateTime() const { return m_dwCreateTime; }

 private:
  void SetLoop(size_t nSlot, int32_t nCount);
  void Ask(size_t nSlot, int32_t sex, uint32_t part, int32_t size, uint32_t expression, int32_t style,
           uint32_t colour);

  CFaceDataManager* m_pManager;
  uint32_t m_dwCreateTime;
  std::array<t_FacePartData*, SLOT_COUNT> m_Parts{};
  bool m_bBuilt = false;
  bool m_bFaceOnly = false;
};
