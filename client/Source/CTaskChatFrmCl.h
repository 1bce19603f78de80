// The resident task of the process "main" that polls the chat clients once
// a step while a game context exists.
#pragma once

#include <Gam_CNTask.h>

class CTaskChatFrmCl : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 5;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
