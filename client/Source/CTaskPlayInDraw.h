// Task 30 of play-in: the progress of the connection as a line of text.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

namespace qvk {
class CNRenderIfaceBase;
}
class CTaskModeDataPlayIn;

class CTaskPlayInDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;
  static constexpr int kFontId = 2;
  static constexpr uint32_t kProgressMessage = 7800;

  explicit CTaskPlayInDraw(CTaskModeDataPlayIn* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  static int32_t Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);

  CTaskModeDataPlayIn* m_pData;
};
