#include "SampleItemIcons.h"

#include "ArtCanvas.h"
#include "IcndWriter.h"
#include "ScratchFolder.h"

#include <utility>

namespace zorvtest {

namespace {

constexpr int kSide = 24;
constexpr uint32_t kInk = 0xFF202028;

std::vector<uint32_t> Pixels(ArtCanvas& canvas) {
  canvas.Outline(kInk);
  std::vector<uint32_t> argb;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) argb.push_back(canvas.At(x, y));
  return argb;
}

std::vector<uint32_t> Sword() {
  ArtCanvas c(kSide, kSide);
  c.Line(5, 18, 18, 5, 3.0f, 0xFFD8DCE4);
  c.Line(7, 16, 17, 6, 1.0f, 0xFFFFFFFF);
  c.Line(3, 14, 9, 20, 2.0f, 0xFFC89830);
  c.Line(2, 21, 5, 18, 2.5f, 0xFF6A4020);
  return Pixels(c);
}

std::vector<uint32_t> Robe() {
  ArtCanvas c(kSide, kSide);
  c.FillPolygon({{8, 3}, {16, 3}, {21, 8}, {19, 11}, {17, 9}, {18, 21}, {6, 21}, {7, 9}, {5, 11}, {3, 8}},
                0xFF3C6CB4);
  c.Line(12, 4, 12, 20, 1.0f, 0xFF1E3C70);
  c.FillRect(7, 13, 17, 15, 0xFFC8A040);
  c.Noise(3, 3, 21, 21, 0.08f, 3);
  return Pixels(c);
}

std::vector<uint32_t> Potion() {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 15, 7, 6.5f, 0xFFB8E0F0);
  c.FillEllipse(12, 16, 6, 5, 0xFF30B050);
  c.FillRect(10, 4, 14, 9, 0xFFB8E0F0);
  c.FillRect(9, 2, 15, 5, 0xFF8A5A30);
  c.FillEllipse(9.5f, 13, 1.5f, 2, 0xC0FFFFFF);
  return Pixels(c);
}

std::vector<uint32_t> Ore() {
  ArtCanvas c(kSide, kSide);
  c.FillPolygon({{4, 14}, {8, 6}, {15, 4}, {20, 9}, {21, 16}, {15, 20}, {7, 20}}, 0xFF707880);
  c.FillPolygon({{9, 9}, {13, 7}, {14, 11}, {10, 12}}, 0xFFB0B8C4);
  c.Noise(4, 4, 21, 20, 0.15f, 7);
  return Pixels(c);
}

// A membership card: a pale card with a ribbon and a seal.
std::vector<uint32_t> Card() {
  ArtCanvas c(kSide, kSide);
  c.FillRect(3, 6, 21, 19, 0xFFF0E8D0);
  c.FillRect(3, 6, 21, 9, 0xFF3060A0);
  c.FillEllipse(16, 14, 3, 3, 0xFFC03030);
  c.FillRect(6, 12, 12, 13, 0xFF806040);
  c.FillRect(6, 15, 11, 16, 0xFF806040);
  return Pixels(c);
}

std::vector<uint32_t> Bread() {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 13, 9, 6, 0xFFB87830);
  c.FillEllipse(12, 12, 8, 4.5f, 0xFFD8A050);
  for (int x : {8, 12, 16}) c.Line(x - 1, 10, x + 1, 14, 1.0f, 0xFF8A5420);
  return Pixels(c);
}

std::vector<uint32_t> Water() {
  ArtCanvas c(kSide, kSide);
  c.FillPolygon({{12, 3}, {18, 13}, {17, 18}, {12, 21}, {7, 18}, {6, 13}}, 0xFF3C8CE0);
  c.FillEllipse(10, 15, 1.5f, 2.5f, 0xC0FFFFFF);
  return Pixels(c);
}

std::vector<uint32_t> Herb() {
  ArtCanvas c(kSide, kSide);
  c.Line(12, 21, 12, 8, 1.5f, 0xFF3C7028);
  c.FillEllipse(8, 10, 4, 2.5f, 0xFF50A038);
  c.FillEllipse(16, 8, 4, 2.5f, 0xFF50A038);
  c.FillEllipse(12, 5, 2.5f, 3, 0xFF68B848);
  return Pixels(c);
}

std::vector<uint32_t> Soup() {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 13, 9, 4, 0xFF6A8A3A);
  c.FillPolygon({{3, 13}, {21, 13}, {18, 20}, {6, 20}}, 0xFFC8C0B0);
  for (int x : {9, 13}) c.Line(x, 9, x + 1, 4, 1.0f, 0x80FFFFFF);
  return Pixels(c);
}

std::vector<uint32_t> HoneyBread() {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 14, 9, 6, 0xFFB87830);
  c.FillEllipse(12, 12, 7, 3.5f, 0xFFF0B820);
  c.FillEllipse(9, 11, 1.5f, 1, 0xC0FFFFFF);
  return Pixels(c);
}

// A blade with a rune line down it and a dark grip.
std::vector<uint32_t> RuneBlade() {
  ArtCanvas c(kSide, kSide);
  c.Line(6, 18, 19, 4, 3.5f, 0xFF9CB0D0);
  c.Line(8, 15, 16, 7, 1.0f, 0xFF40E0F0);
  c.Line(3, 13, 10, 20, 2.0f, 0xFF4A4A60);
  c.Line(2, 21, 5, 18, 2.5f, 0xFF303040);
  return Pixels(c);
}

// A silver ring with a blue stone.
std::vector<uint32_t> Ring() {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 14, 8, 7, 0xFFC8CCD8);
  c.FillEllipse(12, 14, 5, 4, 0);
  c.FillEllipse(12, 6, 3.5f, 3, 0xFF3070E0);
  c.FillEllipse(11, 5, 1, 1, 0xC0FFFFFF);
  return Pixels(c);
}

// A small glass vial with a violet glyph liquid.
std::vector<uint32_t> Vial() {
  ArtCanvas c(kSide, kSide);
  c.FillRect(9, 7, 15, 21, 0xFFD0E8F0);
  c.FillRect(10, 12, 14, 20, 0xFF9050C8);
  c.FillRect(9, 3, 15, 7, 0xFF8A5A30);
  c.FillRect(10, 13, 11, 18, 0xC0FFFFFF);
  return Pixels(c);
}

// A six-sided crystal in the colour given.
std::vector<uint32_t> Crystal(uint32_t colour) {
  ArtCanvas c(kSide, kSide);
  c.FillPolygon({{12, 2}, {18, 8}, {17, 17}, {12, 22}, {7, 17}, {6, 8}}, colour);
  c.FillPolygon({{12, 4}, {15, 9}, {12, 12}, {9, 9}}, ArtShade(colour, 1.6f));
  return Pixels(c);
}

// The friend window's marks: a lit green lamp for a friend on line, a dark
// grey one for a friend off line.
std::vector<uint32_t> Lamp(uint32_t colour) {
  ArtCanvas c(kSide, kSide);
  c.FillEllipse(12, 12, 8, 8, colour);
  c.FillEllipse(10, 10, 3, 3, ArtShade(colour, 1.5f));
  return Pixels(c);
}

// The painted ARGB as the icon file's A1R5G5B5 pixels; alpha below half is clear.
std::vector<uint16_t> ArtToIcon1555(const std::vector<uint32_t>& argb) {
  std::vector<uint16_t> out;
  out.reserve(argb.size());
  for (uint32_t p : argb) {
    if ((p >> 24) < 0x80) {
      out.push_back(0);
      continue;
    }
    const uint32_t r = (p >> 19) & 0x1F, g = (p >> 11) & 0x1F, b = (p >> 3) & 0x1F;
    out.push_back(static_cast<uint16_t>(0x8000 | (r << 10) | (g << 5) | b));
  }
  return out;
}

}  // namespace

void WriteSampleItemIcons(const ScratchFolder& folder, const std::string& root) {
  // Icon 0 stands for no icon: it stays clear, and every group starts after it.
  // Each group holds its pictures at the icon numbers the sample items name;
  // numbers no item names stay clear.
  const std::vector<std::pair<const char*, std::vector<std::vector<uint32_t>>>> groups = {
      {"WEAPON", {Sword()}},
      {"BODY", {Robe(), RuneBlade(), Ring()}},
      {"ITEM", [] {
         std::vector<std::vector<uint32_t>> item(49);
         item[0] = Potion();
         item[26] = Vial();
         item[45] = Crystal(0xFF3890E0);
         item[48] = Crystal(0xFFD04838);
         return item;
       }()},
      {"OTHER", {Ore(), Card()}},
      {"FOOD", {Bread(), Water(), Herb(), Soup(), HoneyBread()}},
      {"EMOTE", [] {
         std::vector<std::vector<uint32_t>> emote(16);
         emote[kOfflineMark] = Lamp(0xFF707070);
         emote[kOnlineMark] = Lamp(0xFF30C040);
         return emote;
       }()},
  };
  const std::vector<uint32_t> clear(kSide * kSide, 0);
  std::vector<IcndGroup> heads;
  std::vector<IcndIcon> icons{{IcndStore::Lz2, ArtToIcon1555(clear)}};
  for (const auto& [name, pictures] : groups) {
    heads.push_back({name, uint32_t(icons.size()), 1});
    for (const std::vector<uint32_t>& art : pictures)
      icons.push_back({IcndStore::Lz2, ArtToIcon1555(art.empty() ? clear : art)});
  }
  folder.Write(root + "/resource/icon_item.icd", BuildIcnd(kSide, heads, icons));
}

}  // namespace zorvtest
