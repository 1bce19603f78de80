/*
 * Encodes generated tones and flat-colour frames and muxes them into files through FFmpeg. Muxer
 * owns the output context and the encoders, and must be used in order: add the streams, Begin,
 * Write frames, End. The two public writers set up their streams, feed frames stamped in the
 * encoder's time base, and stop at the first step that reports failure. Whatever stage was
 * reached, the destructor releases what exists.
 */
#include "MediaWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <numbers>

namespace zorvtest {
namespace {

// One output file with its streams; everything is freed with it.
class Muxer {
 public:
  explicit Muxer(const std::string& path, const char* container) {
    // A failure leaves m_format null, which AddStream then reports as -1.
    avformat_alloc_output_context2(&m_format, nullptr, container, path.c_str());
    m_path = path;
  }
  ~Muxer() {
    for (AVCodecContext*& c : m_codecs) avcodec_free_context(&c);
    // The output has to be closed before the context that holds its pointer is freed.
    if (m_format && m_format->pb) avio_closep(&m_format->pb);
    avformat_free_context(m_format);
  }
  Muxer(const Muxer&) = delete;
  Muxer& operator=(const Muxer&) = delete;

  // A stream with an open encoder; -1 when it cannot be made.
  template <class Setup>
  int AddStream(const char* encoder, Setup setup) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!m_format || !codec) return -1;
    AVStream* stream = avformat_new_stream(m_format, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!stream || !c) return -1;
    setup(c, codec);
    // Containers with a global header need the codec's setup data there, so the flag must be set
    // before the encoder is opened.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, c) < 0) {
      avcodec_free_context(&c);
      return -1;
    }
    // Only a wish: writing the header may choose another time base for the stream.
    stream->time_base = c->time_base;
    m_codecs.push_back(c);
    // The index serves both m_codecs and the container's streams, which match as long as no
    // earlier AddStream failed after making its stream.
    return static_cast<int>(m_codecs.size()) - 1;
  }
  AVCodecContext* Codec(int index) { return m_codecs[index]; }

  bool Begin() {
    return avio_open(&m_format->pb, m_path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
           avformat_write_header(m_format, nullptr) >= 0;
  }
  // Encodes a frame (null: flush) and writes what comes out.
  bool Write(int index, AVFrame* frame) {
    AVCodecContext* c = m_codecs[index];
    if (avcodec_send_frame(c, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(c, packet) == 0) {
      packet->stream_index = index;
      // Packets leave the encoder in its own time base and must be converted to the one the muxer
      // settled on, or the file would play at the wrong speed.
      av_packet_rescale_ts(packet, c->time_base, m_format->streams[index]->time_base);
      av_interleaved_write_frame(m_format, packet);
    }
    av_packet_free(&packet);
    return true;
  }
  bool End() {
    // Encoders may hold back frames, so each is flushed before the trailer; otherwise the end of
    // the stream would be missing.
    for (int i = 0; i < static_cast<int>(m_codecs.size()); ++i) Write(i, nullptr);
    return av_write_trailer(m_format) >= 0;
  }

 private:
  AVFormatContext* m_format = nullptr;
  std::vector<AVCodecContext*> m_codecs;
  std::string m_path;
};

int AddToneStream(Muxer& muxer, const char* encoder, const Tone& tone) {
  return muxer.AddStream(encoder, [&](AVCodecContext* c, const AVCodec* codec) {
    c->sample_rate = tone.rate;
    av_channel_layout_default(&c->ch_layout, tone.channels);
    // Takes the first format the encoder lists; FillTone adapts to it.
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->bit_rate = 128000;
    // One tick is one sample, so a frame's pts is simply the number of its first sample.
    c->time_base = AVRational{1, tone.rate};
  });
}

// Fills the frame with the tone from sample `first` on, in whatever sample
// format the encoder asked for (planar or packed, float or 16-bit).
void FillTone(AVFrame* frame, const Tone& tone, int64_t first) {
  const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
  const bool isFloat = frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT;
  for (int i = 0; i < frame->nb_samples; ++i) {
    // The phase comes from the absolute sample number, so consecutive frames join without a jump.
    const double v = tone.amplitude * std::sin(2 * std::numbers::pi * tone.hz * (first + i) / tone.rate);
    for (int ch = 0; ch < tone.channels; ++ch) {
      const int plane = planar ? ch : 0;
      // Planar data has one array per channel; packed data interleaves them, so sample 3 of the
      // second stereo channel is at 3 * 2 + 1 = 7.
      const int at = planar ? i : i * tone.channels + ch;
      if (isFloat)
        reinterpret_cast<float*>(frame->data[plane])[at] = static_cast<float>(v);
      else if (frame->format == AV_SAMPLE_FMT_S32 || frame->format == AV_SAMPLE_FMT_S32P)
        reinterpret_cast<int32_t*>(frame->data[plane])[at] = static_cast<int32_t>(v * 2147483647.0);
      else
        reinterpret_cast<int16_t*>(frame->data[plane])[at] = static_cast<int16_t>(v * 32767.0);
    }
  }
}

bool WriteToneFrames(Muxer& muxer, int index, const Tone& tone, int64_t totalSamples) {
  AVCodecContext* c = muxer.Codec(index);
  // A frame size of 0 means the encoder sets no fixed size, and 1024 is used instead.
  const int size = c->frame_size > 0 ? c->frame_size : 1024;
  AVFrame* frame = av_frame_alloc();
  bool ok = true;
  for (int64_t at = 0; ok && at < totalSamples; at += size) {
    // The last block may be short. With 44100 samples in blocks of 1152, 38 full blocks leave 324;
    // an encoder of fixed frame size gets a whole block all the same, and the tone runs on past
    // its nominal end.
    frame->nb_samples = static_cast<int>(std::min<int64_t>(size, totalSamples - at));
    if (c->frame_size > 0 && !(c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
      frame->nb_samples = size;
    frame->format = c->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    frame->sample_rate = c->sample_rate;
    ok = av_frame_get_buffer(frame, 0) >= 0;
    if (!ok) break;
    FillTone(frame, tone, at);
    frame->pts = at;
    ok = muxer.Write(index, frame);
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  return ok;
}

// A flat colour as the encoder's YUV 4:2:0.
void FillColour(AVFrame* frame, uint32_t rgb) {
  // Converts to limited-range YUV, where black has luma 16 and white 235. Pure red, 0xFF0000,
  // becomes y 82, u 90, v 240.
  const double r = (rgb >> 16) & 0xFF;
  const double g = (rgb >> 8) & 0xFF;
  const double b = rgb & 0xFF;
  const auto y = static_cast<uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
  const auto u = static_cast<uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
  const auto v = static_cast<uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
  for (int row = 0; row < frame->height; ++row)
    std::fill_n(frame->data[0] + row * frame->linesize[0], frame->width, y);
  // Both chroma planes have half the width and half the height of the luma plane.
  for (int row = 0; row < frame->height / 2; ++row) {
    std::fill_n(frame->data[1] + row * frame->linesize[1], frame->width / 2, u);
    std::fill_n(frame->data[2] + row * frame->linesize[2], frame->width / 2, v);
  }
}

}  // namespace

bool WriteTone(const std::string& path, const Tone& tone, ToneFormat format) {
  const char* container = format == ToneFormat::kMp3 ? "mp3" : "ogg";
  const char* encoder = format == ToneFormat::kMp3    ? "libmp3lame"
                        : format == ToneFormat::kFlac ? "flac"
                                                      : "libvorbis";
  Muxer muxer(path, container);
  const int index = AddToneStream(muxer, encoder, tone);
  return index >= 0 && muxer.Begin() &&
         WriteToneFrames(muxer, index, tone, static_cast<int64_t>(tone.seconds * tone.rate)) && muxer.End();
}

bool WriteClip(const std::string& path, const Clip& clip) {
  Muxer muxer(path, "matroska");
  const int video = muxer.AddStream("mpeg4", [&](AVCodecContext* c, const AVCodec*) {
    c->width = clip.width;
    c->height = clip.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, clip.fps};
    c->framerate = AVRational{clip.fps, 1};
    // Every frame is a key frame, so each can be decoded without the ones before it.
    c->gop_size = 1;
    c->bit_rate = 400000;
  });
  // The tone lasts as long as the pictures: 40 colours at 10 frames a second give 4 seconds.
  const Tone tone{static_cast<double>(clip.colours.size()) / clip.fps, 440.0, 0.5, 44100, 2};
  // -2 stands for no tone wanted, which is no error, while -1 is AddStream's failure.
  const int audio = clip.withTone ? AddToneStream(muxer, "libmp3lame", tone) : -2;
  if (video < 0 || audio == -1 || !muxer.Begin()) return false;
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = clip.width;
  frame->height = clip.height;
  bool ok = av_frame_get_buffer(frame, 0) >= 0;
  for (size_t i = 0; ok && i < clip.colours.size(); ++i) {
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
    // buffer of its own before it is painted over.
    ok = av_frame_make_writable(frame) >= 0;
    FillColour(frame, clip.colours[i]);
    frame->pts = static_cast<int64_t>(i);
    ok = ok && muxer.Write(video, frame);
  }
  av_frame_free(&frame);
  if (ok && audio >= 0)
    ok = WriteToneFrames(muxer, audio, tone, static_cast<int64_t>(tone.seconds * tone.rate));
  return ok && muxer.End();
}

Clip OpeningMovieClip() {
  Clip clip;
  clip.width = 160;
  clip.height = 120;
  // At the default 10 frames a second each colour is shown for two seconds.
  clip.colours.assign(20, 0x2040A0);
  clip.colours.insert(clip.colours.end(), 20, 0xA04020);
  clip.withTone = true;
  return clip;
}

}  // namespace zorvtest
