// The client's game object: starts and stops the game's services around the
// engine's fixed-step loop and runs the virtual processes every step.
#pragma once

#include "Gam_CNBaseGame.h"

#include <d3d9.h>

namespace qvk {
class CNDxGraphics;
}

class CGameCl : public qvk::CNBaseGame {
 public:
  bool Init() override;
  void Term() override;
  // Once per frame before the steps: flushes the client log.
  void OnFrameBegin() override;
  // One step: runs the virtual processes with the step record.
  void FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs) override;
  // After the steps: the frame-rate meter, then the lost-device check with the
  // frame's drawing; a device that cannot come back closes the program.
  void OnFrameEnd() override;
  // Presents the frame; true when it was shown (the engine then skips its wait).
  bool SkipFrameWait() override;
  // The display's refresh rate as the step rate (0: no device).
  uint32_t GetFps() override;
  // The graphics object's render callback: the frame in one scene.
  static HRESULT RenderFrame(qvk::CNDxGraphics* pGraphics);
  // The input method's window callback: while its own composition window is
  // shown (kind 2) the graphics holds dialog-box mode, so that the window
  // is seen over the device.
  static void OnImeWindow(int32_t nKind, bool bShown, uintptr_t user);

  static constexpr uint32_t kMaxDueSteps = 60;
  // The input method's context mode: its own windows shown through the callback.
  static constexpr uint32_t kImeContextMode = 2;

  // Set when the start-up put the graphics into dialog-box mode for good.
  BYTE m_bDialogBoxMode = 0;

 private:
  // The host window class of embedded controls, registered for the run.
  static void InitActiveXHost();
  static void TermActiveXHost();
  // Hands the game's colour table to the colour mapper.
  static void InitColorTable();
  // After the first device: its capability warnings, and the dialog-box mode
  // that some systems or the options ask for.
  void CheckFirstDevice();
  // Start-up steps of the input: devices, key states, input method.
  bool InitDirectInput();
  // The render manager with its packet list and render interface.
  bool InitRenderManager();
  void InitKeyMaps();
  void InitIme();
  // The sound front and the program's sound tables.
  void SetupSound();
  // The game options: registered and read at start-up, saved at the end.
  void LoadOptions();
  void SaveOptions();
  // Whether the step yields its time slice first.
  static bool YieldsBeforeStep(uint32_t stepIndex, uint32_t stepCount);
  // Creates, starts and registers the process "main".
  bool StartMainProcess();
  // Loads the static game data; false ends the start-up.
  bool LoadData();
  static void InitImageSources();
  // The item icons; false, with the file named, ends the start-up.
  bool InitIcons();
  static constexpr int kLogFlushThreshold = 50;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  static constexpr int kPaletteCapacity = 0x400;
  static constexpr int kDrawTriangles = 64;

 private:
  // The "Direct3D 9 device" step of Init; false when it failed.
  bool InitGraphics();
};
