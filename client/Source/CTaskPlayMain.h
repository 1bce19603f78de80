// Task 25 of the field: its step. It decides whether the field gives way to
// play-in (the own character changes floors) or waits for a battle to
// open, runs the play screen's input and keeps the field's keys clean when
// the windows took the input, and advances the managers of the play data by
// one step. It draws nothing.
//
// The own data's battle-input bytes tell the own actor's input, which runs in
// the floors' step, whether the field is held and what the windows took.
//
// A battle opens the battle scene; one that cannot fails to start (one log
// line) and the field walks on.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

class CGameContextCl;
class CMyCharaDataCl;
class CTaskModeDataPlayMain;

class CTaskPlayMain : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 25;
  static constexpr uint32_t kPurgeWaitMs = 300000;
  static constexpr uint32_t kPurgeSeconds = 180;

  explicit CTaskPlayMain(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  // Starts the floor's music and tells the server that play has started.
  void Init() override;
  // The characters' footprints, ripples and step sounds stop.
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // At most every 300,000 ms the image banks free what was unused for 180
  // seconds' worth of frames; a clock that went back restarts the wait.
  void PurgeImageBanks(uint32_t dwNow);

  uint32_t GetPurgeClock() const { return m_dwPurgeClock; }

 private:
  // The battle start that has arrived: true while the field's input waits
  // for the start points.
  bool StepBattleDecision(CGameContextCl& context, CMyCharaDataCl& own);

  CTaskModeDataPlayMain* m_pData;
  uint32_t m_dwPurgeClock = 0;
};
