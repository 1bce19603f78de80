// Local images are read only from regular files of a sane size: a device
// that never ends (/dev/zero) or a file past the limit leaves the image's
// place blank, and the page still loads.
#include "BrowserPageFixture.h"

#include <filesystem>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr int kLeft = 80, kTop = 60;  // where the fixture puts the browser window

// A 1 x 1 red image, 24 bits, its one row padded to 4 bytes.
const unsigned char kRedPixel[] = {
    'B', 'M', 58,   0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,         // file header: size 58, pixels at 54
    40,  0,   0,    0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0,  // 40-byte header, 1 x 1, 1 plane, 24 bits
    0,   0,   0,    0, 4, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  // no compression, 4 bytes of pixels
    0,   0,   0,    0, 0, 0, 0, 0,                            // no colour table
    0,   0,   0xFF, 0};  // red, padding                       // red, padding

void WriteImage(const char* name, uintmax_t size) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(kRedPixel), sizeof kRedPixel);
  std::filesystem::resize_file(name, size);  // the rest reads as zeros and takes no room
}

TEST_F(BrowserPage, DevicesAndFilesPastTheLimitGiveNoImage) {
  WriteImage("small.bmp", sizeof kRedPixel);
  WriteImage("limit.bmp", 64u << 20);
  WriteImage("past.bmp", (64u << 20) + 1);
  Show(
      "<body style=\"margin:0\">"
      "<img style=\"display:block\" src=\"/dev/zero\" width=\"10\" height=\"10\">"
      "<img style=\"display:block\" src=\"small.bmp\" width=\"10\" height=\"10\">"
      "<img style=\"display:block\" src=\"limit.bmp\" width=\"10\" height=\"10\">"
      "<img style=\"display:block\" src=\"past.bmp\" width=\"10\" height=\"10\"></body>");
  const std::vector<uint32_t> frame = Frame();
  const uint32_t expected[] = {kWhite, kRed, kRed, kWhite};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame[(kTop + 10 * i + 5) * 800 + kLeft + 5], expected[i]) << i;
}

}  // namespace
