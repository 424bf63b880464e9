// The browser backend. The browser owns the loop: requestAnimationFrame calls OnTick, which
// runs one engine frame and returns. Browser calls live in EM_JS blocks, each in a try/catch,
// so that nothing the page throws can cross into C++.
#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

// --- browser helpers ---------------------------------------------------------------------

// A download of `text` as a plain-text file; it stays readable from the page hook too.
EM_JS(int, bp_export_text, (const char* name, const char* text), {
  try {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([UTF8ToString(text)], {
      type:
        "text/plain"
    }));
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    setTimeout(
        function() {
          URL.revokeObjectURL(a.href);
          a.remove();
        },
        1000);
    return 1;
  } catch (e) {
    return 0;
  }
});

// The import dialog: a file the player chooses, or a code pasted. Its answer reaches
// _bp_web_imported (null when dismissed); one byte past `most` marks a text oversized. While it
// shows, keys belong to it, not to the game.
EM_JS(void, bp_import_dialog, (int most), {
  var d = document.createElement("dialog"), answered = 0;
  d.id = "import";
  d.setAttribute("aria-labelledby", "import-title");
  d.innerHTML = '<h2 id="import-title">Import progress</h2><p>Choose the file you exported, or paste its code.</p>' +
                '<input type="file" accept=".txt,text/plain" aria-label="Progress file">' +
                '<textarea rows="4" aria-label="Progress code" placeholder="Paste the progress code"></textarea>' +
                '<p id="import-why" role="alert"></p>' +
                '<div><button type="button">Cancel</button><button type="button">Import</button></div>';
  var file = d.querySelector("input"), code = d.querySelector("textarea"), buttons = d.querySelectorAll("button");
  var answer = function(text) {
    if (answered) return;
    answered = 1;
    Module["bpModal"] = 0;
    d.close();
    d.remove();
    var p = 0;
    if (text != null) {
      text = String(text).slice(0, most + 1);
      var n = lengthBytesUTF8(text) + 1;
      p = _malloc(n);
      stringToUTF8(text, p, n);
    }
    Module["_bp_web_imported"](p);
    if (p) _free(p);
  };
  file.onchange = function() {
    var f = file.files && file.files[0];
    if (f) f.slice(0, most + 1).text().then(answer, function() {
      d.querySelector("#import-why").textContent = "That file could not be read.";
    });
  };
  buttons[0].onclick = function() { answer(null); };
  buttons[1].onclick = function() {
    if (code.value.trim()) return answer(code.value);
    d.querySelector("#import-why").textContent = "Choose a file or paste a code first.";
    code.focus();
  };
  d.addEventListener("cancel", function(e) {
    e.preventDefault();
    answer(null);
  });
  document.body.appendChild(d);
  Module["bpModal"] = 1;
  d.showModal();
});

// localStorage: status 1 = found (bytes returned), 0 = nothing stored, -1 = error (text returned).
EM_JS(char*, bp_storage_load, (const char* key, int* status), {
  function give(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) { HEAP32[status >> 2] = 0; return 0; }
    HEAP32[status >> 2] = 1;
    return give(v);
  } catch (e) {
    HEAP32[status >> 2] = -1;
    return give(String((e && e.name) || e) + ": " + String((e && e.message) || ""));
  }
});

// Returns 0 when stored, else a malloc'd error text. setItem either stores the whole value
// or throws and leaves the old one, which is the all-or-nothing save the engine expects.
EM_JS(char*, bp_storage_save, (const char* key, const char* bytes), {
  try {
    var k = UTF8ToString(key), v = UTF8ToString(bytes);
    // The value being replaced stays as KEY.prev: the journal for an unreadable store.
    var old = window.localStorage.getItem(k);
    // Loose comparisons: old is a string or null, v a string.
    if (old != null && old != v) {
      try {
        window.localStorage.setItem(k + ".prev", old);
      } catch (e) {}
    }
    window.localStorage.setItem(k, v);
    if (window.localStorage.getItem(k) !== v) throw new Error("value read back differs");
    return 0;
  } catch (e) {
    var s = String((e && e.name) || e) + ": " + String((e && e.message) || "");
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
});

// Asks the browser to keep this origin's storage under pressure. Refused, unanswered or
// missing (older browsers, private windows): the page goes on as before.
EM_JS(void, bp_storage_persist, (), {
  try {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
          function(granted) { window.blockPuzzleStoragePersisted = granted; },
          function() { window.blockPuzzleStoragePersisted = false; });
    }
  } catch (e) {}
});

// Copies the stored value to KEY.bad-TIME and removes the original; empty name on failure.
EM_JS(char*, bp_storage_move_aside, (const char* key), {
  var name = "";
  try {
    var k = UTF8ToString(key);
    var v = window.localStorage.getItem(k);
    if (v !== null) {
      name = k + ".bad-" + Date.now();
      window.localStorage.setItem(name, v);
      window.localStorage.removeItem(k);
    }
  } catch (e) {
    name = "";
  }
  var n = lengthBytesUTF8(name) + 1;
  var p = _malloc(n);
  stringToUTF8(name, p, n);
  return p;
});

// Matches the canvas's backing store to the size the page's CSS gives it (the full viewport,
// letterboxed past 3:4), at the device pixel ratio. The page lays the canvas out before the
// first paint, so nothing here moves it. The box is measured again only after something that
// can move it (a resize, the canvas's own size, a new pixel ratio): a measure in every frame
// would make the browser settle its layout inside our frame. Each such change wakes the
// loop. 0 when nothing changed.
// out: [left, top, cssWidth, cssHeight, dpr, backingWidth, backingHeight]
EM_JS(int, bp_fit_canvas, (const char* selector, float* out), {
  var F = Module["bpFit"];
  if (!F) {
    F = Module["bpFit"] = { canvas: document.querySelector(UTF8ToString(selector)), dirty: 1 };
    var dirty = function() {
      F.dirty = 1;
      if (Module["_bp_web_wake"]) Module["_bp_web_wake"]();
    };
    window.addEventListener("resize", dirty);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", dirty);
    // Its size in device pixels also follows the ratio, which changes without a resize when a
    // window moves to another screen; browsers that cannot watch that box watch the CSS box.
    try {
      var watch = new ResizeObserver(dirty);
      try {
        watch.observe(F.canvas, { box: "device-pixel-content-box" });
      } catch (e) {
        watch.observe(F.canvas);
      }
    } catch (e) {}
  }
  var c = F.canvas;
  if (!c || !F.dirty) return 0;
  F.dirty = 0;
  var r = c.getBoundingClientRect();
  var w = r.width || window.innerWidth || 1, h = r.height || window.innerHeight || 1;
  var dpr = Math.min(window.devicePixelRatio || 1, 3);
  var bw = Math.max(1, Math.round(w * dpr)), bh = Math.max(1, Math.round(h * dpr));
  // Assigning the size clears the drawing buffer, so only on a real change.
  if (c.width !== bw) c.width = bw;
  if (c.height !== bh) c.height = bh;
  var o = out >> 2;
  HEAPF32[o] = r.left; HEAPF32[o + 1] = r.top;
  HEAPF32[o + 2] = r.width || w; HEAPF32[o + 3] = r.height || h;
  HEAPF32[o + 4] = dpr; HEAPF32[o + 5] = bw; HEAPF32[o + 6] = bh;
  return 1;
});

// The back gesture: a guard history entry, put back each time the browser pops it.
// Chrome skips entries pushed without a user gesture, so the first gesture pushes it again.
EM_JS(void, bp_install_page_events, (), {
  var guard = function() {
    try { history.pushState({ blockPuzzle: 1 }, "", location.href); } catch (e) {}
  };
  guard();
  window.addEventListener("popstate", function() {
    guard();
    Module["_bp_web_back"]();
  });
  var armed = false;
  var arm = function() {
    if (armed) return;
    armed = true;
    guard();
  };
  window.addEventListener("pointerup", arm, true);
  window.addEventListener("touchend", arm, true);
  window.addEventListener("keyup", arm, true);
  // iOS may close a page without a visibilitychange: pagehide pauses as well.
  window.addEventListener("pagehide", function() { Module["_bp_web_visibility"](1); });
  window.addEventListener("pageshow", function(e) {
    if (e.persisted) Module["_bp_web_visibility"](document.hidden ? 1 : 0);
  });
});

// The frame loop: one requestAnimationFrame at a time, asked for only while the engine has
// something to draw. A resize wakes it (the canvas's backing store follows the new size).
EM_JS(void, bp_request_frame, (), {
  var L = Module["bpLoop"] || (Module["bpLoop"] = { pending: 0 });
  if (L.pending) return;
  L.pending = requestAnimationFrame(function(vsync) {
    L.pending = 0;
    Module["_bp_web_tick"](vsync);
  });
});

// A frame after `ms`, for a game that only waits out a time.
EM_JS(void, bp_request_frame_after, (int ms), {
  var L = Module["bpLoop"] || (Module["bpLoop"] = { pending: 0 });
  if (L.timer) return;
  L.timer = setTimeout(function() {
    L.timer = 0;
    Module["_bp_web_clock"]();
  }, ms);
});

EM_JS(void, bp_cancel_frame, (), {
  var L = Module["bpLoop"];
  if (L && L.pending) cancelAnimationFrame(L.pending);
  if (L) L.pending = 0;
});

EM_JS(void, bp_open_url, (const char* url), {
  try { window.open(UTF8ToString(url), "_blank", "noopener"); } catch (e) {}
});

// The live region keeps the last few texts as paragraphs: a screen reader says each one
// added, also when it repeats the one before.
EM_JS(void, bp_announce, (const char* text), {
  try {
    var live = document.getElementById("live");
    if (!live) return;
    var p = document.createElement("p");
    p.textContent = UTF8ToString(text);
    live.appendChild(p);
    while (live.childNodes.length > 3) live.removeChild(live.firstChild);
  } catch (e) {}
});

EM_JS(int, bp_reduced_motion, (), {
  try {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Vibration where the browser has it (not on every phone browser, and never as a throw).
EM_JS(int, bp_can_vibrate, (), {
  try { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(void, bp_vibrate, (int ms), {
  try { navigator.vibrate(ms); } catch (e) {}
});

EM_JS(void, bp_first_frame, (), {
  try { if (Module["bpFirstFrame"]) Module["bpFirstFrame"](performance.now()); } catch (e) {}
});

// --- input events ---------------------------------------------------------------------------

// Touches, the mouse, keys and visibility, listened to here rather than through the html5
// callback layer (2 KB less glue). Coordinates go over as whole CSS pixels, as that layer
// gave them. Changed touches come in the order the event lists all touches, then the ended
// ones. A handler that takes the event stops the browser's default: no scroll, zoom,
// long-press menu or synthesized mouse events, no focus move on Tab or scroll on Space.
EM_JS(void, bp_install_input_events, (const char* canvas, char* keyName), {
  var c = document.querySelector(UTF8ToString(canvas));
  var touch = function(phase) {
    return function(e) {
      var changed = {}, i;
      for (i = 0; i < e.changedTouches.length; ++i) changed[e.changedTouches[i].identifier] = 1;
      var each = function(t) {
        if (!changed[t.identifier]) return;
        changed[t.identifier] = 0;
        Module["_bp_web_touch"](phase, t.identifier | 0, t.clientX | 0, t.clientY | 0, e.timeStamp);
      };
      for (i = 0; i < e.touches.length; ++i) each(e.touches[i]);
      for (i = 0; i < e.changedTouches.length; ++i) each(e.changedTouches[i]);
      e.preventDefault();
    };
  };
  var mouse = function(phase) {
    return function(e) {
      Module["_bp_web_mouse"](phase, e.button, e.clientX | 0, e.clientY | 0, e.timeStamp);
      if (phase == 0) e.preventDefault();
    };
  };
  var key = function(down) {
    return function(e) {
      // A key pressed while the import dialog shows stays its own through its release.
      var held = Module["bpModalKeys"] || (Module["bpModalKeys"] = {});
      if (Module["bpModal"]) return down ? (held[e.key] = 1) : delete held[e.key];
      if (!down && held[e.key]) return delete held[e.key];
      stringToUTF8(e.key || "", keyName, 32);
      if (Module["_bp_web_key"](down, e.repeat ? 1 : 0, e.ctrlKey || e.altKey || e.metaKey ? 1 : 0)) e.preventDefault();
    };
  };
  // Touches keep going to the canvas after the finger leaves it, so a touch that leaves
  // still releases. The button goes down on the canvas; moves and the release are followed
  // on the window.
  c.addEventListener("touchstart", touch(0), true);
  c.addEventListener("touchmove", touch(1), true);
  c.addEventListener("touchend", touch(2), true);
  c.addEventListener("touchcancel", touch(2), true);
  c.addEventListener("mousedown", mouse(0), true);
  window.addEventListener("mousemove", mouse(1), true);
  window.addEventListener("mouseup", mouse(2), true);
  window.addEventListener("keydown", key(1), true);
  window.addEventListener("keyup", key(0), true);
  document.addEventListener("visibilitychange", function() { Module["_bp_web_visibility"](document.hidden ? 1 : 0); });
});

namespace engine {
namespace {

WebPlatform* gCurrent = nullptr;

// Recent engine frame durations (ms) for the page's frame-time measurements.
constexpr size_t kFrameTimes = 8192;
std::vector<float> gFrameTimes;
size_t gFrameTimesNext = 0;

std::string TakeString(char* p) {
  if (!p) return {};
  std::string s(p);
  std::free(p);
  return s;
}

// Four decimals are all the hook's readers use; the JSON writer gives the shortest text.
std::string Num(double v) {
  if (!std::isfinite(v)) return "null";
  return Json(std::round(v * 1e4) / 1e4).dump();
}

// The page's packed data (Module.bpPack: a prototype-less path -> Uint8Array table, filled
// before main runs). A file's bytes are copied into a malloc'd block; null (size untouched)
// when the pack has no such file.
EM_JS(int, bp_pack_present, (), {
  return Module["bpPack"] ? 1 : 0;
});

EM_JS(int, bp_pack_has, (const char* path), {
  var pack = Module["bpPack"];
  return pack && pack[UTF8ToString(path)] ? 1 : 0;
});

// A packed file's size (-1 when absent), or with `to` its bytes copied there.
EM_JS(int, bp_pack_read, (const char* path, void* to), {
  var pack = Module["bpPack"], bytes = pack && pack[UTF8ToString(path)];
  if (!bytes) return -1;
  if (to) HEAPU8.set(bytes, to);
  return bytes.length;
});

// The name of the key in the event being handled (the page writes it before each call).
char gKeyName[32];

}  // namespace

// --- storage -------------------------------------------------------------------------------

std::optional<std::string> WebStorage::Load(std::string* error) {
  int status = 0;
  std::string s = TakeString(bp_storage_load(key_.c_str(), &status));
  if (status == 1) return s;
  if (status < 0 && error) *error = "localStorage unreadable (" + s + ")";
  return std::nullopt;
}

bool WebStorage::Save(const std::string& bytes, std::string* error) {
  char* e = bp_storage_save(key_.c_str(), bytes.c_str());
  if (!e) return true;
  std::string text = TakeString(e);
  if (error) *error = "localStorage refused the save (" + text + ")";
  return false;
}

std::string WebStorage::MoveAside() { return TakeString(bp_storage_move_aside(key_.c_str())); }

std::string WebStorage::Describe() const { return "localStorage[\"" + key_ + "\"]"; }

std::optional<std::string> WebStorage::LoadPrevious(std::string* error) {
  int status = 0;
  std::string s = TakeString(bp_storage_load((key_ + ".prev").c_str(), &status));
  if (status == 1) return s;
  if (status < 0 && error) *error = "localStorage unreadable (" + s + ")";
  return std::nullopt;
}

std::string WebStorage::DescribePrevious() const { return "localStorage[\"" + key_ + ".prev\"]"; }

void WebStorage::KeepFromEviction() {
  if (askedToKeep_) return;
  askedToKeep_ = true;
  bp_storage_persist();
}

// --- packed files --------------------------------------------------------------------------

namespace {

std::optional<std::vector<std::uint8_t>> ReadPacked(const std::string& path) {
  // Straight into the vector: the sprite page is a megabyte.
  const int size = bp_pack_read(path.c_str(), nullptr);
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size) bp_pack_read(path.c_str(), bytes.data());
  return bytes;
}

}  // namespace

// --- platform ------------------------------------------------------------------------------

WebPlatform::WebPlatform(Options options) : options_(std::move(options)), storage_(options_.storageKey) {
  gCurrent = this;
  // The page hands its data over in memory; a build with the files embedded has none and
  // reads them from the built-in file system.
  if (bp_pack_present()) SetFileSource(ReadPacked);
}

WebPlatform* WebPlatform::Current() { return gCurrent; }

double WebPlatform::NowSeconds() { return emscripten_get_now() / 1000.0; }

std::string WebPlatform::ExportText(const std::string& fileName, const std::string& text) {
  return bp_export_text(fileName.c_str(), text.c_str()) ? "your downloads" : "";
}

void WebPlatform::ImportText(const std::string&, std::size_t most, ImportDone done) {
  // A dialog left open by an earlier ask answers that one first: one at a time.
  if (importDone_) return done(std::nullopt, "an import is already asked for");
  importDone_ = std::move(done);
  bp_import_dialog(static_cast<int>(most));
}

void WebPlatform::OnImported(const char* text) {
  importAnswer_ = text ? std::optional<std::string>(text) : std::nullopt;
  importAnswered_ = true;
  Wake();
}

bool WebPlatform::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("refused to open a non-web address: " + url);
    return false;
  }
  // The tap's own handler opened it already: the frame that handles the tap asks again.
  if (url == tapOpenedUrl_ && NowSeconds() - tapOpenedAt_ < 2.0) {
    tapOpenedUrl_.clear();
    return true;
  }
  bp_open_url(url.c_str());
  return true;
}

void WebPlatform::ArmUrlForTap(const std::string& url, PixelRect area) {
  armedUrl_ = IsWebAddress(url) ? url : std::string();
  armedArea_ = area;
}

void WebPlatform::OpenArmedUrl(float upX, float upY) {
  if (armedUrl_.empty() || !armedArea_.Contains(downX_, downY_) || !armedArea_.Contains(upX, upY)) return;
  Log::Info("OpenUrl from the tap: " + armedUrl_);
  bp_open_url(armedUrl_.c_str());
  tapOpenedUrl_ = armedUrl_;
  tapOpenedAt_ = NowSeconds();
  armedUrl_.clear();
}

bool WebPlatform::CanVibrate() const {
  if (canVibrate_ < 0) canVibrate_ = bp_can_vibrate();
  return canVibrate_ == 1;
}

void WebPlatform::Vibrate(int milliseconds) {
  if (CanVibrate()) bp_vibrate(milliseconds);
}

void WebPlatform::Quit() { quit_ = true; }

std::optional<std::vector<std::uint8_t>> WebPlatform::ReadFile(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes && !path.empty() && path[0] != '/') bytes = ReadWholeFile("/" + path);
  return bytes;
}

bool WebPlatform::HasFile(const std::string& path) {
  if (bp_pack_present()) return bp_pack_has(path.c_str()) != 0;
  return ReadFile(path).has_value();
}

void WebPlatform::FitCanvas() {
  float o[7] = {0, 0, 1, 1, 1, 0, 0};
  if (!bp_fit_canvas(options_.canvas.c_str(), o)) return;
  cssLeft_ = o[0];
  cssTop_ = o[1];
  cssWidth_ = std::max(1.f, o[2]);
  cssHeight_ = std::max(1.f, o[3]);
  dpr_ = o[4];
  int w = int(o[5]), h = int(o[6]);
  if (w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
  width_ = w;
  height_ = h;
  Input::FeedScreenSize(w, h);
  if (context_ > 0) Engine::Resize(w, h);
}

// A WebGL 1 context made current, with the attributes the html5 layer would pass, created
// here rather than through that layer (its event-target table and handler registry stay out
// of the glue): no alpha, depth, stencil or multisampling (the art has soft edges of its own;
// a multisampled buffer would cost every frame), and no extension turned on (the renderer
// uses plain WebGL 1, and turning every one on costs start-up time). 0 when none is to be had.
EM_JS(int, bp_create_gl_context, (const char* selector), {
  try {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var handle = GL.createContext(canvas, {
      alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
      preserveDrawingBuffer: false, powerPreference: "default", failIfMajorPerformanceCaveat: false,
      majorVersion: 1, minorVersion: 0, enableExtensionsByDefault: 0
    });
    if (handle) GL.makeContextCurrent(handle);
    return handle;
  } catch (e) {
    return 0;
  }
});

bool WebPlatform::CreateContext() {
  FitCanvas();
  context_ = bp_create_gl_context(options_.canvas.c_str());
  if (context_ <= 0) {
    Log::Error("WebGL 1 is not available in this browser (" + std::to_string(context_) + ")");
    context_ = 0;
    return false;
  }
  return true;
}

void WebPlatform::InstallEvents() {
  bp_install_input_events(options_.canvas.c_str(), gKeyName);
  bp_install_page_events();
}

void WebPlatform::Run(std::function<void()> onFrame) {
  onFrame_ = std::move(onFrame);
  gFrameTimes.assign(kFrameTimes, -1.f);
  running_ = true;
  Wake();
}

void WebPlatform::RequestFrame() {
  if (frameRequested_ || stopped_ || !running_) return;
  frameRequested_ = true;
  bp_request_frame();
}

void WebPlatform::Wake() {
  quietFrames_ = 0;
  idle_ = false;
  if (!hidden_) RequestFrame();
}

void WebPlatform::OnTick(double vsyncMs) {
  frameRequested_ = false;
  if (quit_ || Engine::QuitRequested()) {
    if (!stopped_) {
      // A page cannot close itself: stop the loop and keep the last frame on screen.
      stopped_ = quit_ = true;
      Log::Info("quit: the game has stopped");
      bp_cancel_frame();
      Engine::Shutdown();
    }
    return;
  }
  if (hidden_) return;  // showing the page again wakes the loop
  FitCanvas();
  double now = NowSeconds();
  double dt = 1.0 / 60.0;
  if (lastFrame_ >= 0) {
    // Fast screens call us at 90-144 Hz: keep to the game's frame cap. Judged by the screen's
    // own frame times: a frame whose call came late (the page was busy) must not make the
    // next screen frame look early and be skipped.
    if (Time::targetFrameRate > 0 && vsyncMs - lastVsync_ < 850.0 / Time::targetFrameRate) {
      RequestFrame();
      return;
    }
    dt = std::min(now - lastFrame_, 0.25);
  }
  lastFrame_ = now;
  lastVsync_ = vsyncMs;
  // The import dialog's answer goes to the game between two frames, as input does.
  if (importAnswered_ && importDone_) {
    importAnswered_ = false;
    ImportDone done = std::move(importDone_);
    importDone_ = nullptr;
    const std::string why = importAnswer_ ? "" : "nothing was chosen or pasted";
    done(std::move(importAnswer_), why);
  }
  Engine::Frame(dt);
  double spent = NowSeconds() - now;
  gFrameTimes[gFrameTimesNext++ % kFrameTimes] = float(spent * 1000.0);
  if (Input::PointerPressed()) ++presses_;
  if (Input::BackReleased()) ++backs_;
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    bp_first_frame();
  }
  if (onFrame_) onFrame_();
  // Nothing moves: stop asking for frames until input or a resize, or, while a routine waits
  // out a time, ask for one every kClockStep (short enough to be a frame's time, capped at
  // 0.25 s, so game time keeps up). A few quiet frames first, so whatever the last change set
  // off is drawn. The idle gap is no frame time.
  const Engine::FrameNeed need = Engine::NextFrameNeed();
  quietFrames_ = need == Engine::FrameNeed::Every ? 0 : quietFrames_ + 1;
  if (quietFrames_ <= kQuietFrames) {
    RequestFrame();
  } else if (need == Engine::FrameNeed::Clock) {
    bp_request_frame_after(int(kClockStep * 1000));
  } else {
    idle_ = true;
    lastFrame_ = -1;
  }
}

void WebPlatform::OnClock() {
  if (!idle_) RequestFrame();
}

void WebPlatform::ToPixels(float clientX, float clientY, float& px, float& py) const {
  px = (clientX - cssLeft_) * float(width_) / cssWidth_;
  py = (clientY - cssTop_) * float(height_) / cssHeight_;
}

void WebPlatform::StartAudio() { audio_.Unlock(); }

void WebPlatform::OnTouch(int phase, long id, float clientX, float clientY, double time) {
  Wake();
  float x, y;
  ToPixels(clientX, clientY, x, y);
  if (phase == 0) {
    if (primaryTouch_ >= 0) return;  // a second finger is ignored
    primaryTouch_ = id;
    lastX_ = downX_ = x;
    lastY_ = downY_ = y;
    Input::FeedPointerDown(Input::Source::Touch, id, x, y, time);
    return;
  }
  if (id != primaryTouch_) return;
  lastX_ = x;
  lastY_ = y;
  if (phase == 1) {
    Input::FeedPointerMove(Input::Source::Touch, id, x, y);
  } else {
    Input::FeedPointerUp(Input::Source::Touch, id, x, y, time);
    primaryTouch_ = -1;
    OpenArmedUrl(x, y);
    lastTouchEnd_ = NowSeconds();
    StartAudio();  // touchend is a user activation; touchstart is not
  }
}

void WebPlatform::OnMouse(int phase, int button, float clientX, float clientY, double time) {
  // Browsers replay a tap as mouse events afterwards; those are not a second press.
  if (primaryTouch_ >= 0 || NowSeconds() - lastTouchEnd_ < 1.0) return;
  if (phase == 0 || mouseDown_) Wake();
  float x, y;
  ToPixels(clientX, clientY, x, y);
  if (phase == 0) {
    if (button != 0 || mouseDown_) return;
    mouseDown_ = true;
    lastX_ = downX_ = x;
    lastY_ = downY_ = y;
    Input::FeedPointerDown(Input::Source::Mouse, 0, x, y, time);
    StartAudio();
  } else if (mouseDown_) {
    lastX_ = x;
    lastY_ = y;
    if (phase == 1) {
      Input::FeedPointerMove(Input::Source::Mouse, 0, x, y);
    } else if (button == 0) {
      mouseDown_ = false;
      Input::FeedPointerUp(Input::Source::Mouse, 0, x, y, time);
      OpenArmedUrl(x, y);
    }
  }
}

void WebPlatform::Announce(const char* text) { bp_announce(text); }

bool WebPlatform::PrefersReducedMotion() const { return bp_reduced_motion() == 1; }

void WebPlatform::OnKey(Input::Key key, bool down, bool repeat) {
  if (!down) StartAudio();  // a key's release is a user activation
  Input::FeedKey(key, down, repeat);
  Wake();
}

void WebPlatform::OnBack() {
  StartAudio();
  Input::FeedBack();
  Wake();
}

void WebPlatform::OnVisibility(bool hidden) {
  if (hidden == hidden_ || quit_) return;
  hidden_ = hidden;
  audio_.PageHidden(hidden);
  if (hidden) {
    // A page may never come back: pausing saves the settings (a failed save is logged there).
    Engine::Pause(true);
  } else {
    lastFrame_ = -1;  // the hidden time is no frame time
    Engine::Pause(false);
    Wake();
  }
}

std::string WebPlatform::EngineJson() const {
  std::string s = "{";
  Scene* scene = Scene::Current();
  s += "\"scene\":\"" + std::string(scene ? scene->Name() : "") + "\"";
  s += ",\"frame\":" + std::to_string(Time::frameCount);
  s += ",\"time\":" + Num(Time::time);
  s += ",\"realtime\":" + Num(Time::realtimeSinceStartup);
  s += ",\"presses\":" + std::to_string(presses_);
  s += ",\"backs\":" + std::to_string(backs_);
  s += ",\"held\":" + std::string(Input::PointerHeld() ? "true" : "false");
  Vec2 p = Input::PointerScreen();
  s += ",\"pointer\":[" + Num(p.x) + "," + Num(p.y) + "]";
  s += ",\"fed\":[" + Num(lastX_) + "," + Num(lastY_) + "]";
  s += ",\"width\":" + std::to_string(width_) + ",\"height\":" + std::to_string(height_);
  s += ",\"dpr\":" + Num(dpr_);
  s += ",\"hidden\":" + std::string(hidden_ ? "true" : "false");
  s += ",\"idle\":" + std::string(idle_ ? "true" : "false");
  const Renderer* renderer = Engine::GetRenderer();
  s += ",\"drawn\":" + std::to_string(renderer ? renderer->FramesDrawn() : 0);
  const bool graph = audio_.HasGraph();
  s += std::string(",\"audio\":\"") + (!graph ? "none" : audio_.Running() ? "running" : "suspended") + "\"";
  s += std::string(",\"audioPath\":\"") + (graph ? "graph" : "") + "\"";
  s += ",\"voices\":" + std::to_string(Mixer::ActiveVoices());
  s += ",\"errors\":" + std::to_string(Log::CountErrors());
  s += "}";
  return s;
}

std::string WebPlatform::WorldToClientJson(float x, float y) const {
  Camera* cam = Camera::Main();
  if (!cam || width_ <= 0 || height_ <= 0) return "null";
  Vec2 px = cam->WorldToScreen(Vec3{x, y, 0});
  float cx = cssLeft_ + px.x * cssWidth_ / float(width_);
  float cy = cssTop_ + (float(height_) - px.y) * cssHeight_ / float(height_);
  return "{\"x\":" + Num(cx) + ",\"y\":" + Num(cy) + "}";
}

}  // namespace engine

// --- exported to the page ------------------------------------------------------------------

using engine::WebPlatform;

extern "C" {

EMSCRIPTEN_KEEPALIVE void bp_web_tick(double vsyncMs) {
  if (auto* p = WebPlatform::Current()) p->OnTick(vsyncMs);
}

EMSCRIPTEN_KEEPALIVE void bp_web_clock() {
  if (auto* p = WebPlatform::Current()) p->OnClock();
}

EMSCRIPTEN_KEEPALIVE void bp_web_imported(const char* text) {
  if (auto* p = WebPlatform::Current()) p->OnImported(text);
}

EMSCRIPTEN_KEEPALIVE void bp_web_wake() {
  if (auto* p = WebPlatform::Current()) p->Wake();
}

EMSCRIPTEN_KEEPALIVE void bp_web_back() {
  if (auto* p = WebPlatform::Current()) p->OnBack();
}

EMSCRIPTEN_KEEPALIVE void bp_web_visibility(int hidden) {
  if (auto* p = WebPlatform::Current()) p->OnVisibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void bp_web_touch(int phase, int id, int clientX, int clientY, double time) {
  if (auto* p = WebPlatform::Current()) p->OnTouch(phase, id, float(clientX), float(clientY), time / 1000.0);
}

EMSCRIPTEN_KEEPALIVE void bp_web_mouse(int phase, int button, int clientX, int clientY, double time) {
  if (auto* p = WebPlatform::Current()) p->OnMouse(phase, button, float(clientX), float(clientY), time / 1000.0);
}

// True when the key is the game's: the page then keeps the browser's default from it.
EMSCRIPTEN_KEEPALIVE int bp_web_key(int down, int repeat, int modifiers) {
  auto* p = WebPlatform::Current();
  engine::Input::Key key;
  engine::gKeyName[sizeof engine::gKeyName - 1] = 0;
  if (!p || modifiers || !engine::Input::KeyFromName(engine::gKeyName, key)) return 0;
  p->OnKey(key, down != 0, repeat != 0);
  return 1;
}

// The hook's answers are JSON texts valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bp_hook_engine() {
  static std::string s;
  auto* p = WebPlatform::Current();
  s = p ? p->EngineJson() : "null";
  return s.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bp_hook_state() {
  static std::string s;
  auto* p = WebPlatform::Current();
  s = p && p->stateJson ? p->stateJson() : (p ? p->EngineJson() : "null");
  return s.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bp_hook_cell(int index) {
  static std::string s;
  auto* p = WebPlatform::Current();
  s = p && p->cellJson ? p->cellJson(index) : "null";
  return s.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bp_hook_world_to_client(float x, float y) {
  static std::string s;
  auto* p = WebPlatform::Current();
  s = p ? p->WorldToClientJson(x, y) : "null";
  return s.c_str();
}

// Engine frame durations in ms, oldest first.
EMSCRIPTEN_KEEPALIVE const char* bp_hook_frame_times() {
  static std::string s;
  s = "[";
  bool first = true;
  size_t n = engine::gFrameTimes.size();
  for (size_t i = 0; i < n; ++i) {
    float v = engine::gFrameTimes[(engine::gFrameTimesNext + i) % n];
    if (v < 0) continue;
    if (!first) s += ",";
    first = false;
    s += engine::Num(v);
  }
  s += "]";
  return s.c_str();
}
}
