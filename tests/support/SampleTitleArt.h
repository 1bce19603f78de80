// The sample data's title pictures, painted in code: the two attract logos
// (white grounds with an emblem and our own lettering), the title scene's
// panorama (a far layer of sky, clouds and mountains behind a near layer of
// hills, trees and a cliff, so that the layers' different speeds show depth
// while the camera rises and walks) and the title logo word. They replace the
// one-colour test images of TitleDataFiles in the sample set only.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes resource/ttlbg.bnd, resource/ttlbl.bnd, resource/ttlbp.bnd (the
// making window's birthplaces) and resource/ttlbe.bnd (the copyright line's
// strip) below folder/root.
void WriteTitleArt(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
