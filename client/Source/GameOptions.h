// The client's machine-wide settings in the game interface's property store
// and on disk in "userdata/gameoption.ini", section "GameProperty".
#pragma once

#include <cstdint>

namespace qvk {
class CNGameProperty;
}

// Option ids the start-up, the display switch and the screen shots read.
enum EGameOption : int32_t {
  kOptWindowed = 1,
  kOptShowSysCursor = 2,
  kOptWindowedX = 8,
  kOptWindowedY = 9,
  kOptWindowedW = 10,
  kOptWindowedH = 11,
  kOptFullScreenResoW = 12,
  kOptFullScreenRefreshRate = 13,
  kOptFrameBufferDepth = 14,
  kOptMinimumCacheMode = 17,
  kOptDirectInputWheel = 18,
  kOptAlwaysSetDlgBoxMode = 19,
  kOptScreenShotFormat = 24,
};

// Adds the 25 options with their keys and defaults.
void RegisterGameOptions(qvk::CNGameProperty& store);
// Every option back to its default, then what the file holds; a missing file
// or key keeps the default. Clears the changed mark.
bool LoadGameOptions(qvk::CNGameProperty& store);
// Writes all 25 options.
bool SaveGameOptions(const qvk::CNGameProperty& store);
bool GameOptionFileExists();
// The image format of screen shots from the option ScreenShotFormat, any
// case: "jpg" 1, "png" 3, "bmp" and every other text 0; 0 without a store.
int32_t GetScreenShotFormat(const qvk::CNGameProperty* pStore);
