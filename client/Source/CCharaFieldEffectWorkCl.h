// An actor's side of the field effects: from the ground under the actor and
// a 230 ms rhythm it decides which footprints, ripples and water effects
// (while it runs) to add, and asks for the actor's step sound while it
// moves. One per actor, updated from the actor list's per-frame update.
#pragma once

#include <cstdint>

class CActorCl;
class CCharaFieldEffectCl;

class CCharaFieldEffectWorkCl {
 public:
  static constexpr uint32_t kTickMs = 230;
  static constexpr uint32_t kAreaWater = 0x4;
  static constexpr uint32_t kAreaSand = 0x10;
  static constexpr uint32_t kAreaSnow = 0x20;
  static constexpr int32_t kSpeedRun = 2;

  virtual ~CCharaFieldEffectWorkCl() = default;

  // Keeps the actor and starts the clock; true.
  bool Init(CActorCl* pActor);
  // Once a frame with the game context's field effects.
  void Update();
  // The same with the given field effects (null: nothing).
  void Update(CCharaFieldEffectCl* pEffects);

  uint32_t GetStepCounter() const { return m_dwStep; }

 private:
  // True when the timer ran out this frame (it then restarts at 230 ms).
  static bool Tick(uint32_t& dwTimer, uint32_t dwElapsed);
  void AddGroundEffects(CCharaFieldEffectCl& effects, uint32_t dwElapsed);

  CActorCl* m_pActor = nullptr;
  uint32_t m_dwRippleTimer = 0;
  uint32_t m_dwFootTimer = 0;
  uint32_t m_dwStep = 0;
  uint32_t m_dwLast = 0;
  bool m_bWasMoving = false;
};
