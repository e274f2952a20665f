#include "platform/AlertSound.h"

#include <alsa/asoundlib.h>

#include <algorithm>

#include <cmath>
#include <vector>

namespace kestra {

namespace {

constexpr unsigned kRate = 22050;

// The library reports a missing device on the error output each time; a missing device is
// normal here (no sound card, a test machine), so its reports are not passed on.
void QuietLibraryErrors(const char*, int, const char*, int, const char*, ...) {}

// Two rising two-tone calls: loud enough over engine noise, with a short fade at either end
// of each tone so that it does not click.
std::vector<int16_t> Chime() {
  struct Tone {
    double hz;
    double seconds;
  };
  const Tone tones[] = {{660, 0.16}, {880, 0.22}, {0, 0.12}, {660, 0.16}, {880, 0.22}};
  std::vector<int16_t> samples;
  for (const Tone& t : tones) {
    const int n = static_cast<int>(t.seconds * kRate);
    const int fade = static_cast<int>(0.01 * kRate);
    for (int i = 0; i < n; ++i) {
      const double envelope = std::min({1.0, i / static_cast<double>(fade), (n - i) / static_cast<double>(fade)});
      const double v = t.hz == 0 ? 0 : std::sin(2 * M_PI * t.hz * i / kRate) * envelope * 0.6;
      samples.push_back(static_cast<int16_t>(v * 32767));
    }
  }
  return samples;
}

// Plays the samples; false when there is no device to play them on.
bool PlayOnDevice(const std::string& device, const std::vector<int16_t>& samples, const bool& stop,
                  std::mutex& lock) {
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting for a device another program holds, then written to in blocking mode.
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_nonblock(pcm, 0);
  bool played = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, 200000) == 0;
  const size_t block = kRate / 20;  // 50 ms, so that a stop is heeded soon
  for (size_t at = 0; played && at < samples.size(); at += block) {
    {
      std::lock_guard guard(lock);
      if (stop) break;
    }
    const snd_pcm_uframes_t n = std::min(block, samples.size() - at);
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + at, n);
    if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0) played = false;
  }
  if (played) snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return played;
}

}  // namespace

AlertSound::AlertSound(std::string device) : device_(std::move(device)), thread_([this] { Run(); }) {
  snd_lib_error_set_handler(QuietLibraryErrors);
}

AlertSound::~AlertSound() {
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The library keeps its parsed configuration for the process; handing it back keeps leak
  // checkers quiet.
  snd_config_update_free_global();
}

void AlertSound::Play() {
  {
    std::lock_guard guard(lock_);
    pending_ = true;
  }
  wake_.notify_all();
}

int AlertSound::Finished() const {
  std::lock_guard guard(lock_);
  return finished_;
}

void AlertSound::Run() {
  const std::vector<int16_t> samples = Chime();
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return pending_ || stop_; });
    if (stop_) return;
    guard.unlock();
    PlayOnDevice(device_, samples, stop_, lock_);
    guard.lock();
    // Asked for while it played: the same chime is not heard twice in a row.
    pending_ = false;
    ++finished_;
  }
}

}  // namespace kestra
