/*
 * Demuxes one file and decodes its best audio and video streams into stereo float samples and
 * 32-bit pictures stamped in 100-ns units. Open builds a fresh Impl and must succeed before
 * Duration, Next or Seek, which use the format context unchecked. Callers then loop on Next: it
 * hands out a frame the decoders already hold, or else reads one packet and feeds it, so kNothing
 * means call again and only kEnd means stop. Both decoders share one packet and one frame. Seek
 * flushes the decoders and sets a time before which converted pieces are dropped.
 */
#include "MediaFile.h"

#include <dshow.h>
#include <layer/host.h>
#include <layer/sound.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

namespace layer::dshow {
namespace {

constexpr int64_t kUnitsPerSecond = 10000000;
// The most samples one packet may decode to: a guard against absurd frames.
constexpr int kMaxPieceFrames = 1 << 20;

// One stream's codec context and time base. A null codec marks the stream as absent, and the rest
// of the class tests for that.
struct Decoder {
  int stream = -1;
  AVCodecContext* codec = nullptr;
  AVRational timeBase{1, 1};
  ~Decoder() { avcodec_free_context(&codec); }
  bool Open(AVFormatContext* format, AVMediaType type) {
    stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    AVStream* s = format->streams[stream];
    const AVCodec* found = avcodec_find_decoder(s->codecpar->codec_id);
    codec = found ? avcodec_alloc_context3(found) : nullptr;
    if (codec == nullptr || avcodec_parameters_to_context(codec, s->codecpar) < 0 ||
        avcodec_open2(codec, found, nullptr) < 0) {
      // Freeing also nulls the pointer, so a decoder that failed halfway looks the same as one
      // with no stream.
      avcodec_free_context(&codec);
      stream = -1;
      return false;
    }
    timeBase = s->time_base;
    return true;
  }
  // Rescales stream ticks to 100-ns units: pts 45000 in a 1/90000 time base gives 5000000, half a
  // second. A missing timestamp becomes 0.
  int64_t Units(int64_t pts) const {
    return pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pts, timeBase, AVRational{1, kUnitsPerSecond});
  }
};

}  // namespace

struct MediaFile::Impl {
  AVFormatContext* format = nullptr;
  Decoder audio;
  Decoder video;
  SwrContext* resampler = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Set once the file has run out and both decoders were told so; Next reports kEnd only after
  // they are empty too.
  bool draining = false;
  int64_t skipBefore = 0;
  // End time of the last audio piece, used for a frame without a timestamp; -1 after opening or
  // seeking, when there is no previous piece.
  int64_t nextAudioTime = -1;

  // The codec contexts go after this body, when the members are destroyed. They hold copies of the
  // stream parameters, so closing the format first does not matter to them.
  ~Impl() {
    swr_free(&resampler);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
  }

  // Takes the source layout, format and rate from the audio codec, so audio.Open must have
  // succeeded first.
  bool OpenResampler() {
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    return swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, kMixRate, &audio.codec->ch_layout,
                               audio.codec->sample_fmt, audio.codec->sample_rate, 0, nullptr) == 0 &&
           swr_init(resampler) >= 0;
  }

  bool ConvertAudio(AudioPiece* out) {
    // This is an upper bound that includes samples the resampler still buffers; the vector is cut
    // to the real count after the conversion.
    const int frames = static_cast<int>(swr_get_out_samples(resampler, frame->nb_samples));
    if (frames <= 0 || frames > kMaxPieceFrames) return false;
    out->samples.resize(static_cast<size_t>(frames) * kMixChannels);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out->samples.data())};
    const int made = swr_convert(resampler, planes, frames, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    if (made <= 0) return false;
    out->samples.resize(static_cast<size_t>(made) * kMixChannels);
    const int64_t stamp = frame->best_effort_timestamp;
    out->time = stamp != AV_NOPTS_VALUE ? audio.Units(stamp) : std::max<int64_t>(nextAudioTime, 0);
    nextAudioTime = out->time + static_cast<int64_t>(made) * kUnitsPerSecond / kMixRate;
    // Keeps a piece that ends after the seek time, even if it starts before it. With 441 frames
    // the length is 441 * 10000000 / 44100 = 100000, so a piece at 950000 survives a seek to
    // 1000000.
    return out->time + (nextAudioTime - out->time) > skipBefore;
  }

  bool ConvertPicture(Picture* out) {
    const int w = frame->width;
    const int h = frame->height;
    if (w <= 0 || h <= 0) return false;
    // Reuses the scaler while size and format stay the same and replaces it when they change, so a
    // stream may change size midway.
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    out->width = w;
    out->height = h;
    out->argb.resize(static_cast<size_t>(w) * h);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out->argb.data())};
    const int strides[1] = {w * 4};
    sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
    out->time = video.Units(frame->best_effort_timestamp);
    out->duration = video.Units(frame->pkt_duration > 0 ? frame->pkt_duration : 0);
    // Without a duration in the frame, one frame at the average rate is used: 25/1 gives 400000.
    // It stays 0 if the rate is unknown too.
    if (out->duration <= 0) {
      const AVRational rate = format->streams[video.stream]->avg_frame_rate;
      out->duration = rate.num > 0 ? av_rescale(kUnitsPerSecond, rate.den, rate.num) : 0;
    }
    // The second test keeps a picture of zero duration that lies exactly on the seek time, which
    // the first would drop.
    return out->time + out->duration > skipBefore || out->time >= skipBefore;
  }

  // One decoded frame of the decoder, if it has one waiting.
  Step Receive(Decoder& d, AudioPiece* a, Picture* p) {
    // Frames before the seek time are skipped here, so one call may decode several. They still
    // overwrite the output, which is valid only when the returned step names it.
    while (avcodec_receive_frame(d.codec, frame) == 0) {
      const bool kept = &d == &audio ? ConvertAudio(a) : ConvertPicture(p);
      av_frame_unref(frame);
      if (kept) return &d == &audio ? Step::kAudio : Step::kPicture;
    }
    return Step::kNothing;
  }
};

MediaFile::MediaFile() : m_impl(std::make_unique<Impl>()) {}
MediaFile::~MediaFile() = default;

HRESULT MediaFile::Open(const std::string& hostPath) {
  // The decoders' notes on streams they read anyway (a timestamp they
  // could not update, every play of a clip) would fill the terminal: only
  // their errors get through.
  static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
  (void)quiet;
  // A new Impl drops all state of an earlier file, so a failed Open leaves no old streams behind.
  m_impl = std::make_unique<Impl>();
  Impl& m = *m_impl;
  struct stat info {};
  // Checked first so that a missing file gets its own error instead of the one for unreadable
  // content.
  if (stat(hostPath.c_str(), &info) != 0) return VFW_E_NOT_FOUND;
  if (avformat_open_input(&m.format, hostPath.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(m.format, nullptr) < 0) {
    Log("media %s: not a file the decoders can read", hostPath.c_str());
    return VFW_E_UNSUPPORTED_STREAM;
  }
  const bool audio = m.audio.Open(m.format, AVMEDIA_TYPE_AUDIO) && m.OpenResampler();
  if (!audio) m.audio = Decoder{};
  const bool video = m.video.Open(m.format, AVMEDIA_TYPE_VIDEO);
  if (!audio && !video) {
    Log("media %s: no audio or video stream the decoders can read", hostPath.c_str());
    return VFW_E_UNSUPPORTED_STREAM;
  }
  return S_OK;
}

bool MediaFile::HasAudio() const {
  return m_impl->audio.codec != nullptr;
}
bool MediaFile::HasVideo() const {
  return m_impl->video.codec != nullptr;
}
int MediaFile::Width() const {
  return HasVideo() ? m_impl->video.codec->width : 0;
}
int MediaFile::Height() const {
  return HasVideo() ? m_impl->video.codec->height : 0;
}
int64_t MediaFile::Duration() const {
  // The container counts in AV_TIME_BASE units: 2500000 becomes 25000000. An unknown duration is
  // negative and gives 0.
  const int64_t d = m_impl->format->duration;
  return d > 0 ? av_rescale(d, kUnitsPerSecond, AV_TIME_BASE) : 0;
}

MediaFile::Step MediaFile::Next(AudioPiece* audio, Picture* picture) {
  Impl& m = *m_impl;
  for (Decoder* d : {&m.audio, &m.video}) {
    if (d->codec == nullptr) continue;
    const Step got = m.Receive(*d, audio, picture);
    if (got != Step::kNothing) return got;
  }
  // Tested after the decoders were polled, so the frames they held back at the end of the file
  // come out before kEnd.
  if (m.draining) return Step::kEnd;
  const int read = av_read_frame(m.format, m.packet);
  if (read < 0) {
    // The end: let both decoders give up what they still hold.
    m.draining = true;
    for (Decoder* d : {&m.audio, &m.video})
      if (d->codec != nullptr) avcodec_send_packet(d->codec, nullptr);
    return Step::kNothing;
  }
  // Both decoders were emptied above, so neither refuses the packet because of waiting output.
  // Packets of other streams are dropped.
  for (Decoder* d : {&m.audio, &m.video})
    if (d->codec != nullptr && m.packet->stream_index == d->stream) avcodec_send_packet(d->codec, m.packet);
  av_packet_unref(m.packet);
  return Step::kNothing;
}

bool MediaFile::Seek(int64_t time) {
  Impl& m = *m_impl;
  const int64_t target = av_rescale(time, AV_TIME_BASE, kUnitsPerSecond);
  // Asks for a point at or before the target, since decoding has to start from a key frame;
  // skipBefore then hides what lies between.
  if (avformat_seek_file(m.format, -1, INT64_MIN, target, target, 0) < 0 &&
      av_seek_frame(m.format, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  // Drops frames from the old position, and lets a decoder that was drained at the end accept
  // packets again.
  for (Decoder* d : {&m.audio, &m.video})
    if (d->codec != nullptr) avcodec_flush_buffers(d->codec);
  m.draining = false;
  m.skipBefore = time;
  m.nextAudioTime = -1;
  return true;
}

}  // namespace layer::dshow
