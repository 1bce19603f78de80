// The client's machine-wide settings in the game interface's property store
// and on disk in "userdata/gameoption.ini", section "GameProperty".
#pragma once

#include <cstdint>

namespace qvk {
class CNGameProperty;
}

// Option ids the start-up and the display switch read.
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
  kOptDirectInputWheel = 18,
  kOptAlwaysSetDlgBoxMode = 19,
};

// Adds the 25 options with their keys and defaults.
void RegisterGameOptions(qvk::CNGameProperty& store);
// Every option back to its default, then what the file holds; a missing file
// or key keeps the default. Clears the changed mark.
bool LoadGameOptions(qvk::CNGameProperty& store);
// Writes all 25 options.
bool SaveGameOptions(const qvk::CNGameProperty& store);
bool GameOptionFileExists();
