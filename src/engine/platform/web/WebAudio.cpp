// The page's audio graph: buffer sources -> their gains -> the master gain -> the mixer's
// soft clip (a wave shaper) -> the speakers. Browser calls sit in EM_JS blocks, each in a
// try/catch, so that nothing the page throws crosses into C++.
#include "engine/platform/web/WebAudio.h"

#include <emscripten.h>

// The blocks below are JavaScript: the C++ formatter would break them (=== becomes == =).
// clang-format off
EM_JS(int, bp_audio_create, (), {
  try {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var ctx = new AC({ latencyHint: "interactive" });
    // The shaper reads -1..1: the bus arrives halved so that sums up to 2 bend as the
    // native mixer's soft clip does (linear to 0.75, then toward 1).
    var n = 1025, curve = new Float32Array(n);
    for (var i = 0; i < n; i++) {
      var x = (i / (n - 1)) * 4 - 2, ax = Math.abs(x);
      var y = ax <= 0.75 ? ax : 0.75 + 0.25 * Math.tanh((ax - 0.75) / 0.25);
      curve[i] = x < 0 ? -y : y;
    }
    var clip = ctx.createWaveShaper();
    clip.curve = curve;
    clip.connect(ctx.destination);
    var master = ctx.createGain();
    master.gain.value = 0.5;
    master.connect(clip);
    Module["bpAudio"] = { ctx: ctx, master: master, buffers: {}, voices: new Map(), suspendedByPage: false };
    if (ctx.state !== "running") ctx.resume();
    return 1;
  } catch (e) {
    console.error("ERROR: audio could not start: " + e);
    return 0;
  }
});

EM_JS(void, bp_audio_resume, (), {
  var a = Module["bpAudio"];
  try {
    if (a && a.ctx.state !== "running" && !a.suspendedByPage) a.ctx.resume();
  } catch (e) {}
});

// A clip's samples become a buffer once, at the clip's own rate (the browser resamples).
EM_JS(void, bp_audio_clip, (int id, const float* samples, int count, int rate), {
  var a = Module["bpAudio"];
  try {
    var b = a.ctx.createBuffer(1, count, rate);
    b.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    a.buffers[id] = b;
  } catch (e) {
    console.error("ERROR: audio clip " + id + " could not be made: " + e);
  }
});

EM_JS(void, bp_audio_play, (double voice, int clip, float volume, int loop, double at), {
  var a = Module["bpAudio"], b = a && a.buffers[clip];
  if (!b) return;
  try {
    var src = a.ctx.createBufferSource(), gain = a.ctx.createGain();
    src.buffer = b;
    src.loop = !!loop;
    gain.gain.value = volume;
    src.connect(gain);
    gain.connect(a.master);
    src.onended = function() {
      if (a.voices.get(voice) === src) a.voices.delete(voice);
      gain.disconnect();
    };
    src.gain = gain;
    a.voices.set(voice, src);
    src.start(0, loop ? at % b.duration : Math.min(at, b.duration));
  } catch (e) {
    console.error("ERROR: a sound could not play: " + e);
  }
});

EM_JS(void, bp_audio_stop, (double voice), {
  var a = Module["bpAudio"];
  if (!a) return;
  try {
    var stop = function(src) { try { src.stop(); } catch (e) {} };
    if (voice === 0) {
      a.voices.forEach(stop);
      a.voices.clear();
    } else if (a.voices.has(voice)) {
      stop(a.voices.get(voice));
      a.voices.delete(voice);
    }
  } catch (e) {}
});

EM_JS(void, bp_audio_volume, (double voice, float volume), {
  var a = Module["bpAudio"], src = a && a.voices.get(voice);
  try {
    if (src) src.gain.gain.value = volume;
  } catch (e) {}
});

EM_JS(void, bp_audio_master, (float volume), {
  var a = Module["bpAudio"];
  try {
    if (a) a.master.gain.value = volume * 0.5;
  } catch (e) {}
});

EM_JS(void, bp_audio_page, (int hidden), {
  var a = Module["bpAudio"];
  if (!a) return;
  try {
    a.suspendedByPage = !!hidden;
    if (hidden) a.ctx.suspend(); else a.ctx.resume();
  } catch (e) {}
});

// 2: running, 1: suspended, 0: no context.
EM_JS(int, bp_audio_state, (), {
  var a = Module["bpAudio"];
  return a ? (a.ctx.state === "running" ? 2 : 1) : 0;
});
// clang-format on

namespace engine {

void WebAudio::Unlock() {
  if (started_) {
    bp_audio_resume();
    return;
  }
  if (!bp_audio_create()) return;
  started_ = true;
  Mixer::SetSink(this);
}

WebAudio::~WebAudio() {
  if (started_) Mixer::SetSink(nullptr);
}

void WebAudio::PageHidden(bool hidden) { bp_audio_page(hidden ? 1 : 0); }

bool WebAudio::Running() const { return bp_audio_state() == 2; }

bool WebAudio::HasGraph() const { return bp_audio_state() != 0; }

void WebAudio::Start(std::uint64_t id, const Shared<AudioClip>& clip, float volume, bool loop,
                     double atSeconds) {
  if (!clip || clip->samples.empty()) return;
  Known* known = nullptr;
  for (Known& k : clips_)
    if (k.at == clip.get()) known = &k;
  if (!known || known->clip.lock() != clip) {
    if (!known) known = &clips_.emplace_back();
    *known = {clip.get(), clip, nextClip_++};
    bp_audio_clip(known->id, clip->samples.data(), int(clip->samples.size()), clip->sampleRate);
  }
  bp_audio_play(double(id), known->id, volume, loop ? 1 : 0, atSeconds);
}

void WebAudio::Stop(std::uint64_t id) { bp_audio_stop(double(id)); }

void WebAudio::SetVolume(std::uint64_t id, float volume) { bp_audio_volume(double(id), volume); }

void WebAudio::SetMaster(float volume) { bp_audio_master(volume); }

}  // namespace engine
