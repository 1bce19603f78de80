// The client's game object: starts and stops the game's services around the
// engine's fixed-step loop and runs the virtual processes every step.
#pragma once

#include "Gam_CNBaseGame.h"

class CGameCl : public qvk::CNBaseGame {
 public:
  bool Init() override;
  void Term() override;
  // Once per frame before the steps: flushes the client log.
  void OnFrameBegin() override;
  // One step: runs the virtual processes with the step record.
  void FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs) override;

  static constexpr uint32_t kMaxDueSteps = 60;
  // The input method's context mode: its own windows shown through the callback.
  static constexpr uint32_t kImeContextMode = 2;

 private:
  // Start-up steps of the input: devices, key states, input method.
  bool InitDirectInput();
  void InitKeyMaps();
  void InitIme();
  // Loads the static game data; false ends the start-up.
  bool LoadData();
  static constexpr int kLogFlushThreshold = 50;
};
