// The signals that ask a Linux program to end (SIGTERM, SIGINT, SIGHUP) end
// it as the destruction of its windows would: the next time the thread that
// installed the handlers looks at its message queue, it destroys its
// top-level windows, so their WM_DESTROY ends the message loop and the normal
// clean-up runs. No WM_CLOSE is sent, so nothing asks the user. Unless a quit
// is already pending (a window's WM_DESTROY may post its own), the thread then
// gets WM_QUIT with code 0, which also ends modal dialog and message box
// loops. A second signal of the same kind acts as by default (it kills), for
// a program that no longer takes messages.
#pragma once

namespace layer {

// Installs the handlers for the calling thread; the process entry calls it.
void EndOnTerminationSignals();

}  // namespace layer
