// The guide of the sample data: the guide figure's eight poses (a round cat
// of our own, painted in code), their animations, the balloon's minimise
// button, the speech bubble (in place of the test pattern of the field's
// balloon files) and a small guide book that greets a new player in the field.
#pragma once

#include "ScratchFolder.h"

#include <string>

namespace zorvtest {

class ArtCanvas;

// The figure's poses and animations, which the play screen loads whenever it starts.
void WriteGuideFigure(const ScratchFolder& folder, const std::string& root);
// The rest of the guide: the balloon's pictures and the guide book.
void WriteGuideFiles(const ScratchFolder& folder, const std::string& root);
// The balloon's minimise button, up and pressed, at its place in the UI image "ui_003.tga".
void PaintGuideButtons(ArtCanvas& canvas);

}  // namespace zorvtest
