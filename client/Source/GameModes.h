// The ten game modes of the process "main", the ids of their mode data in
// the game context's data map, and the task ids every mode shares.
#pragma once

#include <cstdint>

namespace qvk {
class CNTaskSys;
struct t_NTaskFrameInfo;
}  // namespace qvk

constexpr uint32_t kModeStartup = 1;
constexpr uint32_t kModeFirstTitle = 2;
constexpr uint32_t kModeReturnTitle = 3;
constexpr uint32_t kModeLicence = 4;
constexpr uint32_t kModeServerSelect = 5;
constexpr uint32_t kModeCharaSelect = 6;
constexpr uint32_t kModePlayIn = 7;
constexpr uint32_t kModePlayMain = 8;
constexpr uint32_t kModeErrorDisplay = 9;
constexpr uint32_t kModeBattle = 10;

// Task ids of every mode: the first packet of a frame, the mode's working
// tasks (20-29), its draw task (30 or 40), the overlays and the fade.
constexpr uint32_t kTaskDrawBegin = 10;
constexpr uint32_t kTaskModeMain = 20;
constexpr uint32_t kTaskModeDraw = 30;
constexpr uint32_t kTaskDrawFps = 152;
constexpr uint32_t kTaskDrawNet = 153;
constexpr uint32_t kTaskFade = 200;
constexpr int32_t kFadeFrames = 30;

// The current mode of the task system's controller; 0 before the first
// switch or without a controller.
uint32_t GetCurrentMode(const qvk::CNTaskSys* pTaskSys);
// A mode request is waiting for the controller.
bool IsModeRequestPending(const qvk::CNTaskSys* pTaskSys);
// A step that advances the clock while no mode request waits: the steps on
// which the mode tasks act.
bool IsModeInputStep(const qvk::t_NTaskFrameInfo& info);
