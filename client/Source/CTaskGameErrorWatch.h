// Resident task 1000, the last of every step: takes the game error that some
// part stored in the game context and acts on its class. Display errors
// close every link and show the error screen (mode 9); silent ones only shut
// the network down; every other code shuts the network down, shows the
// error in a box and closes the program without asking.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>
#include <string>

class CTaskGameErrorWatch : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 1000;
  enum class EClass { kNone, kDisplay, kSilent, kFatal };
  // The message-table formats of the box and of the display class's line.
  static constexpr uint32_t kFatalMessage = 3639;
  static constexpr uint32_t kDisplayMessage = 3641;

  // Steps that advance the clock only; each stored error is taken once.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  static EClass Classify(uint32_t dwCode);

 private:
  // The message's format with the code's text and the code, logged.
  static std::u16string LogErrorLine(uint32_t nMessage, uint32_t dwCode);
  static void CloseProgram();
};
