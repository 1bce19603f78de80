// Task 24 of play-in: opens the loading picture the draw task shows.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayIn;

class CTaskPlayInEffect : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 24;
  static constexpr const char* kBank = "resource/nowloading.bnd";
  static constexpr const char* kImage = "nowloading.tga";

  explicit CTaskPlayInEffect(CTaskModeDataPlayIn* pData) : m_pData(pData) {}
  // Once the play data exists, the bank into the mode data and the picture
  // found in it.
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo&) override {}

 private:
  CTaskModeDataPlayIn* m_pData;
};
