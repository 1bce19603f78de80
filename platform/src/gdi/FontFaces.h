// Font faces: FreeType, the program's added fonts and face-name resolution.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

namespace gdi {

// One face of a font file.
struct FaceFile {
  std::string path;  // Linux path
  int index = 0;
};

// Every FreeType call is made under this lock.
std::mutex& FontLock();
// The opened face of a file, kept for the run; null when FreeType cannot
// open it. The font lock must be held.
FT_Face OpenFace(const FaceFile& file);

// The face for a name: added fonts first, then fontconfig, then the IPA fonts.
FaceFile ResolveFace(const std::u16string& faceName, bool fixedPitch);

// Adds the faces of a font file under every family name they carry, counted
// per key (the name the program gave); the number of faces, 0 on failure.
int AddPrivateFont(const std::string& key, const std::string& hostPath);
// Takes one count of the key away; the faces go with the last. False when the
// key was not added.
bool RemovePrivateFont(const std::string& key);

}  // namespace gdi
