// Writes small media files at test time with FFmpeg's encoders: a sine tone
// (Ogg Vorbis, MP3 or FLAC) and video clips (MPEG-4 in Matroska) whose frames are
// each one flat colour, optionally with a tone beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

enum class ToneFormat { kOggVorbis, kMp3, kFlac };

struct Tone {
  double seconds = 1.0;
  double hz = 440.0;
  double amplitude = 0.5;  // of full scale
  int rate = 44100;
  int channels = 2;
};

// False when the file could not be written.
bool WriteTone(const std::string& path, const Tone& tone, ToneFormat format = ToneFormat::kOggVorbis);

struct Clip {
  int width = 64;
  int height = 48;
  int fps = 10;
  // One 0xRRGGBB colour per frame, in order.
  std::vector<uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF};
  bool withTone = false;
};

bool WriteClip(const std::string& path, const Clip& clip);

// The sample data's opening movie: two seconds of two colours with a tone.
Clip OpeningMovieClip();

}  // namespace zorvtest
