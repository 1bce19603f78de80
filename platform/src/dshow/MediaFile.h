// One media file decoded with FFmpeg's libraries: its first audio stream as
// 44100 Hz stereo float and its first video stream as ARGB pictures, each
// piece with its time in 100-ns units. Used by one thread at a time.
#pragma once

#include <win32.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace layer::dshow {

struct AudioPiece {
  int64_t time = 0;
  std::vector<float> samples;  // interleaved stereo at the mixer's rate
};

struct Picture {
  int64_t time = 0;
  int64_t duration = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

class MediaFile {
 public:
  MediaFile();
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // Opens a file by its Linux path and recognises it by its content: S_OK,
  // VFW_E_NOT_FOUND, or VFW_E_UNSUPPORTED_STREAM for content without a
  // stream the decoders can read.
  HRESULT Open(const std::string& hostPath);
  bool HasAudio() const;
  bool HasVideo() const;
  int Width() const;
  int Height() const;
  // 100-ns units; 0 when the file does not say.
  int64_t Duration() const;

  enum class Step { kAudio, kPicture, kNothing, kEnd };
  // Reads and decodes one packet; what it produced goes to audio or picture.
  Step Next(AudioPiece* audio, Picture* picture);
  // Goes to the time (100-ns units); pieces before it are not produced.
  bool Seek(int64_t time);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace layer::dshow
