#include "FieldEffectFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "PkdfWriter.h"
#include "TgaWriter.h"

#include <vector>

namespace zorvtest {

namespace {

// One cell showing image 0 (8 x 8) centred on the anchor for the frames.
std::string OneImageAnim(int32_t frames) {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}}, {{frames, {{frames, {{0, 0}}}}}});
}

}  // namespace

void WriteFootprintFiles(const ScratchFolder& folder, const std::string& root) {
  const char* const dirs[8] = {"down", "leftdown", "left", "leftup", "up", "rightup", "right", "rightdown"};
  const std::string anim = OneImageAnim(kFootprintFrames);
  std::vector<PkdfMember> members{{"hamon.amd", anim}};
  for (const char* dir : dirs) {
    members.push_back({std::string("ashiato_sand_") + dir + ".amd", anim});
    members.push_back({std::string("ashiato_snow_") + dir + ".amd", anim});
  }
  folder.Write(root + "/resource/footmark_amd.pkd", BuildPkdf(members));
  folder.Write(root + "/resource/footmark000.bnd", BuildBnkd({BnkdSolid("ripple", 8, 8, kRippleColour)}));
  folder.Write(root + "/resource/footmark001.bnd", BuildBnkd({BnkdSolid("sand", 8, 8, kSandColour)}));
  folder.Write(root + "/resource/footmark002.bnd", BuildBnkd({BnkdSolid("snow", 8, 8, kSnowColour)}));
}

void WriteShadowFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/shadow.bnd",
               BuildBnkd({BnkdSolid("chr_shadow.tga", 64, 32, kShadowImageColour),
                          BnkdSolid("shadow_L.tga", 256, 128, kShadowImageColour),
                          BnkdSolid("shadow_M.tga", 128, 64, kShadowImageColour),
                          BnkdSolid("shadow_S.tga", 64, 64, kShadowImageColour)}));
}

void WriteBalloonFrameFiles(const ScratchFolder& folder, const std::string& root) {
  // Each part's block reaches halfway to its neighbours, so that a stretched
  // part samples nothing but its own colour.
  struct t_Block {
    int left, top, right, bottom;
  };
  const int cols[4][2] = {{0, 32}, {32, 64}, {64, 112}, {112, 136}};
  const int rows[3][2] = {{0, 32}, {32, 64}, {64, 104}};
  // Part -> {column, row} of its block.
  const int place[10][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {3, 0}, {1, 1}, {3, 1}, {1, 2}, {3, 2}, {2, 2}};
  TgaImage image;
  image.width = 136;
  image.height = 104;
  image.descriptor = 0x28;  // top-left origin, 8 alpha bits
  image.pixels.assign(size_t{136} * 104, 0);
  for (int part = 0; part < 10; ++part) {
    const t_Block block{cols[place[part][0]][0], rows[place[part][1]][0], cols[place[part][0]][1],
                        rows[place[part][1]][1]};
    for (int y = block.top; y < block.bottom; ++y)
      for (int x = block.left; x < block.right; ++x) image.pixels[size_t(y) * 136 + x] = kBalloonPartColours[part];
  }
  folder.Write(root + "/UI/image/hukidashi.tga", WriteTga(image));
  // In the one folder "UI": the file system finds a name in another case only while no
  // second folder differs from it in case alone.
  folder.Write(root + "/UI/image/okuri.bnd", BuildBnkd({BnkdSolid("sign", 8, 8, kPageSignColour)}));
  folder.Write(root + "/UI/image/okuri.amd", OneImageAnim(8));
}

}  // namespace zorvtest
