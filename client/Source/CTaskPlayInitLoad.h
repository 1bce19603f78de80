// Task 20 of play-in, on the first entry only: once the play data exists,
// loads the field objects of the own character's data (the target-mark
// animations, the character shadows, the second animation table, the field
// icon bank "resource/icom.bnd" and the target marker's piece of it), then
// ends.
#pragma once

#include <Gam_CNTask.h>

class CGameInterfaceCl;
class CMyCharaDataCl;

class CTaskPlayInitLoad : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  static constexpr const char* kIconBank = "resource/icom.bnd";

  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};

// The loads of task 20 on the own character's field objects; a load that
// fails leaves its object empty (it then draws nothing).
void LoadFieldObjects(CMyCharaDataCl& own, const CGameInterfaceCl& services);
