// The number keypad's skin of the sample data: a parchment panel with wooden
// edges, a dark entry field for its light digits and light keys for their
// dark captions, in an atlas of our own.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_keypad.tga and the skin "UI/numinput.bcv".
void WriteKeypadSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
