#include "SampleTitleAnims.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "PkdfWriter.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zorvtest {

namespace {

constexpr auto Hash = ArtHash;

// The bank every animation draws from, and the parts that show its images.
class AnimBank {
 public:
  // Opaque art goes in as a palette image; translucent art keeps its alpha.
  // Textures take sides of powers of two: the art keeps its top-left, the rest stays clear.
  uint16_t Add(const ArtCanvas& art, bool translucent = false) {
    const std::string name = "t" + std::to_string(m_images.size());
    auto side = [](int n) { return int(std::bit_ceil(unsigned(n))); };
    ArtCanvas image(side(art.Width()), side(art.Height()));
    image.Paste(art, 0, 0);
    m_images.push_back(ArtPacked(translucent ? image.Bank(name) : image.PaletteBank(name)));
    return static_cast<uint16_t>(m_images.size() - 1);
  }
  // The whole image with its top-left at (left, top) once scaled; parts are placed by their centre.
  AnmdPart Place(uint16_t image, int left, int top, float scale = 1.0f, float alpha = 1.0f) const {
    const BnkdImage& i = m_images[image];
    return AnmdImagePart(static_cast<int16_t>(left + i.width * scale / 2),
                         static_cast<int16_t>(top + i.height * scale / 2), 0, 0, i.width, i.height, image, 0, alpha,
                         0.0f, scale, scale);
  }
  const std::vector<BnkdImage>& Images() const { return m_images; }

 private:
  std::vector<BnkdImage> m_images;
};

// The cells of one animation and its timeline.
struct MovingArt {
  std::vector<AnmdCell> cells;
  std::vector<AnmdAnim> anims;
};

// One looping track over the keys.
AnmdAnim Loop(std::vector<AnmdKey> keys, int32_t length) {
  return {length, {{length, std::move(keys), 0, 0, true}}};
}

// Cell i from i x step, for `cells` cells, then again.
AnmdAnim Cycle(uint32_t cells, int32_t step) {
  std::vector<AnmdKey> keys;
  for (uint32_t i = 0; i < cells; ++i) keys.push_back({static_cast<int32_t>(i) * step, i});
  return Loop(std::move(keys), static_cast<int32_t>(cells) * step);
}

// Each opaque pixel inside the ellipse blended towards the colour by its alpha.
void Tint(ArtCanvas& canvas, float cx, float cy, float rx, float ry, uint32_t argb) {
  for (int y = int(cy - ry); y <= int(cy + ry); ++y)
    for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
      const float dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f && (canvas.At(x, y) >> 24) == 0xFF) canvas.Over(x, y, argb);
    }
}

// The crag the water falls from: layered rock lit from the left, moss, trees on its brow.
ArtCanvas Crag() {
  ArtCanvas rock(400, 720);
  rock.FillPolygon({{40, 700}, {70, 420}, {110, 200}, {150, 90}, {200, 60}, {260, 80}, {300, 180}, {330, 400}, {360, 700}},
                   0xFF6A5E52);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 400; ++x) {
      const uint32_t p = rock.At(x, y);
      if (!p) continue;
      float light = 1.25f - float(x - 40) / 400.0f;
      if ((y + x / 6) % 38 < 3) light *= 0.7f;  // the strata
      uint32_t c = ArtShade(p, light);
      if (y > 620) c = ArtMix(c, 0xFF5E8A70, float(y - 620) / 80.0f);
      rock.Set(x, y, c);
    }
  // The rock behind the water is wet and dark.
  for (int y = 70; y < 640; ++y)
    for (int x = 150; x < 224; ++x)
      if (rock.At(x, y)) rock.Set(x, y, ArtShade(rock.At(x, y), 0.6f));
  for (uint32_t i = 0; i < 14; ++i)
    Tint(rock, 70.0f + float(Hash(i) % 260), 150.0f + float(Hash(i + 30) % 450), 18, 8, 0xA04E7A3A);
  rock.Noise(0, 0, 400, 720, 0.08f, 24);
  for (int i = 0; i < 6; ++i) {
    const float x = 140.0f + 26.0f * float(i), y = 70.0f + float(Hash(uint32_t(i) + 70) % 12);
    rock.FillEllipse(x, y - 8, 16, 14, 0xFF1E4A18);
    rock.FillEllipse(x - 3, y - 11, 10, 9, 0xFF3A7A2A);
  }
  rock.Outline(0xFF2A241E);
  return rock;
}

// The falling water and its foam at one of the loop's phases, over 120 x 640 from (127, 60) of the animation.
constexpr int kWaterLeft = 127, kWaterTop = 60, kWaterPhases = 6, kStreakPeriod = 120;

ArtCanvas Water(int phase) {
  ArtCanvas water(120, 640);
  const int left = kTakiStream.left - kWaterLeft, right = kTakiStream.right - kWaterLeft;
  const int top = kTakiStream.top - kWaterTop, bottom = kTakiStream.bottom - kWaterTop;
  for (int x = left; x < right; ++x) {
    const float edge = std::fabs(float(x - left) / float(right - left - 1) * 2.0f - 1.0f);
    water.FillRect(x, top, x + 1, bottom, ArtMix(0xFFD8F0FF, 0xFF6AA8D8, edge * edge));
  }
  water.FillEllipse(float(left + right) / 2, float(top), float(right - left) / 2 + 2, 8, 0xFFE8F6FF);
  // Streaks repeating every period, a whole period further down after the loop's phases.
  const int shift = phase * kStreakPeriod / kWaterPhases;
  for (uint32_t i = 0; i < 16; ++i) {
    const float x = float(left + 4 + int(Hash(i) % uint32_t(right - left - 8)));
    const int length = 16 + int(Hash(i + 40) % 30);
    for (int y = int(Hash(i + 20) % kStreakPeriod) + shift - kStreakPeriod; y < bottom; y += kStreakPeriod) {
      const int from = std::max(y, top), to = std::min(y + length, bottom - 1);
      if (from < to) water.Line(x, float(from), x, float(to), 2.0f, i % 3 ? 0xFFFFFFFF : 0xFF9ACCEC);
    }
  }
  // Foam churning where the water lands.
  for (uint32_t j = 0; j < 12; ++j) {
    const float cx = 60.0f + (float(Hash(j) % 100) - 50.0f) * 0.9f;
    const float cy = float(bottom) - 6.0f + float(Hash(j + 9) % 24);
    const float r = 7.0f + float(Hash(j * 7 + uint32_t(phase)) % 10);
    water.FillEllipse(cx, cy, r * 1.4f, r * 0.7f, j % 2 ? 0xFFF4FAFF : 0xFFC8E4F4);
  }
  return water;
}

MovingArt Taki(AnimBank& bank) {
  const uint16_t rock = bank.Add(Crag());
  std::vector<AnmdCell> cells;
  for (int phase = 0; phase < kWaterPhases; ++phase)
    cells.push_back({0, 0, {bank.Place(rock, 0, 0), bank.Place(bank.Add(Water(phase)), kWaterLeft, kWaterTop)}});
  return {cells, {Cycle(kWaterPhases, kTakiLoop / kWaterPhases)}};
}

// A faint arc over the falling water, drawn at half size and doubled; it shimmers softly.
MovingArt Rainbow(AnimBank& bank) {
  static const uint32_t kBands[] = {0xFFFF4040, 0xFFFFA040, 0xFFF0F060, 0xFF60E060, 0xFF50A0F0, 0xFF7060E0};
  constexpr float kCx = 128, kCy = 210, kInner = 102, kOuter = 120;
  ArtCanvas arc(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const float t = (std::hypot(x - kCx, y - kCy) - kInner) / (kOuter - kInner);
      if (t < 0 || t >= 1 || y > kCy + 30) continue;
      const float band = (1 - t) * 5, edge = std::min(1.0f, std::min(t, 1 - t) * 6);
      const float height = std::clamp((kCy + 30 - float(y)) / 120.0f, 0.0f, 1.0f);
      const uint32_t colour = ArtMix(kBands[int(band)], kBands[std::min(int(band) + 1, 5)], band - int(band));
      arc.Set(x, y, (colour & 0xFFFFFF) | uint32_t(0x80 * edge * height) << 24);
    }
  const uint16_t image = bank.Add(arc, true);
  std::vector<AnmdCell> cells;
  for (float alpha : {0.55f, 0.75f, 0.95f, 0.75f}) cells.push_back({0, 0, {bank.Place(image, 0, 0, 2.0f, alpha)}});
  return {cells, {Cycle(4, kRainbowLoop / 4)}};
}

// A stone gate across the path with a roof, lanterns and two pennants waving on its posts.
ArtCanvas Gate() {
  ArtCanvas gate(256, 256);
  for (int post : {24, 204}) {
    gate.FillRect(post, 56, post + 28, 256, 0xFF8A8478);
    gate.FillRect(post + 20, 56, post + 28, 256, 0xFF6A645A);
  }
  gate.FillRect(kMonLintel.left, kMonLintel.top, kMonLintel.right, kMonLintel.bottom, 0xFF9A9488);
  gate.Bevel(kMonLintel.left, kMonLintel.top, kMonLintel.right, kMonLintel.bottom, 2, 0xFFC8C2B4, 0xFF5A544A);
  gate.FillPolygon({{10, 44}, {30, 30}, {226, 30}, {246, 44}}, 0xFF7A2E1E);
  gate.FillRect(10, 42, 246, 46, 0xFF4A1A10);
  for (float x : {70.0f, 186.0f}) {
    gate.Line(x, 64, x, 72, 1.5f, 0xFF3A3A3A);
    gate.FillEllipse(x, 82, 8, 11, 0xFFFFC860);
    gate.FillEllipse(x, 82, 4, 6, 0xFFFFF4C8);
  }
  gate.Noise(0, 30, 256, 256, 0.06f, 31);
  gate.Outline(0xFF2A2420);
  return gate;
}

ArtCanvas Pennants(int phase) {
  ArtCanvas strip(256, 40);
  for (float pole : {38.0f, 218.0f}) {
    strip.Line(pole, 2, pole, 40, 2.0f, 0xFF4A3A2A);
    const float wave = std::sin(float(phase) * 1.5708f + 0.6f);  // no two phases alike
    strip.FillPolygon({{pole + 1, 4}, {pole + 14, 6 + wave * 2}, {pole + 26, 8 + wave * 4}, {pole + 14, 14 + wave * 2},
                       {pole + 1, 16}},
                      0xFFD83A2A);
    strip.Line(pole + 2, 10, pole + 14, 10 + wave * 2, 1.5f, 0xFFFFD860);
  }
  strip.Outline(0xFF3A1408);
  return strip;
}

MovingArt Mon(AnimBank& bank) {
  const uint16_t gate = bank.Add(Gate());
  std::vector<AnmdCell> cells;
  for (int phase = 0; phase < 4; ++phase)
    cells.push_back({0, 0, {bank.Place(bank.Add(Pennants(phase)), 0, 0), bank.Place(gate, 0, 0)}});
  return {cells, {Cycle(4, kMonLoop / 4)}};
}

// A bird with its wings up (0), level (1) or down (2).
ArtCanvas Bird(int pose) {
  ArtCanvas bird(24, 14);
  const float tipY[3] = {2, 7, 12};
  bird.Line(12, 8, 2, tipY[pose], 2.0f, 0xFF2A2A3A);
  bird.Line(12, 8, 22, tipY[pose], 2.0f, 0xFF2A2A3A);
  bird.FillEllipse(12, 8, 3, 2, 0xFF1A1A26);
  return bird;
}

// Four birds flying a slow circle, each beating its wings a little out of step.
MovingArt Birds(AnimBank& bank) {
  const uint16_t poses[3] = {bank.Add(Bird(0)), bank.Add(Bird(1)), bank.Add(Bird(2))};
  static const int kBeat[4] = {0, 1, 2, 1};
  static const int kFlock[4][2] = {{0, 0}, {-26, 12}, {20, 16}, {-8, -18}};
  std::vector<AnmdCell> cells;
  for (int c = 0; c < 4; ++c) {
    AnmdCell cell;
    for (int i = 0; i < 4; ++i)
      cell.parts.push_back(bank.Place(poses[kBeat[(c + i) % 4]], 116 + kFlock[i][0], 121 + kFlock[i][1]));
    cells.push_back(cell);
  }
  constexpr int kStep = 6;
  std::vector<AnmdKey> keys;
  for (int k = 0; k * kStep < kBirdsLoop; ++k) {
    const float angle = float(k * kStep) / float(kBirdsLoop) * 6.2832f;
    keys.push_back({k * kStep, uint32_t(k % 4), int16_t(std::lround(60 * std::cos(angle))),
                    int16_t(std::lround(36 * std::sin(angle)))});
  }
  return {cells, {Loop(std::move(keys), kBirdsLoop)}};
}

// Soft beams of light slanting down from the upper right, drawn small and stretched eightfold.
ArtCanvas Rays(uint32_t seed) {
  ArtCanvas rays(128, 128);
  constexpr float kSx = 150, kSy = -30;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float angle = std::atan2(float(y) - kSy, float(x) - kSx), distance = std::hypot(x - kSx, y - kSy);
      float beams = 0;
      for (uint32_t i = 0; i < 5; ++i) {
        const float centre = 1.75f + float(Hash(seed + i) % 100) / 100.0f * 0.9f;
        const float width = 0.03f + float(Hash(seed + i + 10) % 30) / 1000.0f;
        beams += std::exp(-(angle - centre) * (angle - centre) / (width * width));
      }
      const float fade = std::clamp(1.0f - (distance - 40.0f) / 130.0f, 0.0f, 1.0f);
      const uint32_t alpha = uint32_t(std::min(1.0f, beams) * fade * 0x58);
      if (alpha >= 8) rays.Set(x, y, alpha << 24 | 0xFFF4D8);
    }
  return rays;
}

MovingArt Incidence(AnimBank& bank) {
  const uint16_t first = bank.Add(Rays(1), true), second = bank.Add(Rays(7), true);
  std::vector<AnmdCell> cells;
  for (float mix : {0.0f, 0.5f, 1.0f, 0.5f})
    cells.push_back({0, 0, {bank.Place(first, 0, 0, 8.0f, 1.0f - mix * 0.7f), bank.Place(second, 0, 0, 8.0f, 0.3f + mix * 0.7f)}});
  return {cells, {Cycle(4, kIncidenceLoop / 4)}};
}

}  // namespace

void WriteTitleAnims(const ScratchFolder& folder, const std::string& root) {
  AnimBank bank;
  std::vector<PkdfMember> members;
  const std::pair<const char*, MovingArt (*)(AnimBank&)> anims[] = {
      {"taki.amd", Taki}, {"rainbow.amd", Rainbow}, {"mon.amd", Mon}, {"se024.amd", Birds}, {"incidence.amd", Incidence}};
  for (const auto& [name, paint] : anims) {
    const MovingArt image = paint(bank);
    members.push_back({name, BuildAnmdImage(image.cells, image.anims)});
  }
  folder.Write(root + "/resource/ttlamd.pkd", BuildPkdf(members));
  folder.Write(root + "/resource/taki.bnd", BuildBnkd(bank.Images()));
}

}  // namespace zorvtest
