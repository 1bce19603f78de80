// The sample data's face skin, painted in code: the portrait frame's pieces
// and backgrounds and the chat name plate in "UI/face.bcv", cut from
// "UI/image/sample_face.tga", and the portrait backing "UI/image/facebase.tga"
// (the UI image the skit stage and chat portraits draw behind a face).
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

void WriteFaceSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
