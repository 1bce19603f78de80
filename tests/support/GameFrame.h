// One frame of the game object as the client's loop runs it, without the
// loop's clock and sleeps: the begin hook (the file system's finished loads
// are delivered there, and the log is flushed), the steps, the end hooks
// (the frame's packets rendered) and the present. A paused game runs no frame.
// Harnesses step the client with this, so that loads arrive between frames
// as they do in the game; waiting for the file system instead would hide a
// load that never arrives.
#pragma once

#include <cstdint>

namespace zorvtest {

struct t_FrameSteps {
  uint32_t steps = 1;       // due steps run back to back
  uint32_t elapsedMs = 16;  // handed to every step; 0 for steps that do not advance the clock
  // Whether the frame's last step is its draw step. A frame without it runs
  // its steps as the first ones of a longer frame, so that nothing is drawn
  // (drawing is most of a step's time).
  bool drawn = true;
};

// The frame on the running client's game object; false when it is paused.
bool StepGameFrame(const t_FrameSteps& frame = {});

}  // namespace zorvtest
