// The client's machine-wide settings in the game interface's property store
// and on disk in "userdata/gameoption.ini", section "GameProperty".
#pragma once

#include <cstdint>

namespace qvk {
class CNGameProperty;
}
class CGameContextCl;

// Option ids the start-up, the display switch and the screen shots read.
enum EGameOption : int32_t {
  kOptWindowed = 1,
  kOptShowSysCursor = 2,
  kOptEnableBgm = 3,
  kOptEnableSe = 4,
  kOptVolumeMaster = 5,
  kOptVolumeBgm = 6,
  kOptVolumeSe = 7,
  kOptWindowedX = 8,
  kOptWindowedY = 9,
  kOptWindowedW = 10,
  kOptWindowedH = 11,
  kOptFullScreenResoW = 12,
  kOptFullScreenRefreshRate = 13,
  kOptFrameBufferDepth = 14,
  kOptFieldMapCacheMode = 16,
  kOptMinimumCacheMode = 17,
  kOptDirectInputWheel = 18,
  kOptAlwaysSetDlgBoxMode = 19,
  kOptEnableVoice = 20,
  kOptVolumeVoice = 21,
  kOptEnableVoiceMe = 22,
  kOptEnableVoiceParty = 23,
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
// Hands the sound switches and volumes to the context's game sound; nothing
// without a context or game sound.
void ApplyGameOptions(CGameContextCl* pContext, const qvk::CNGameProperty& store);
