// Sound playback through the engine mixer; the sound table comes from content.
#include "ui/AudioManager.h"

#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"

using namespace engine;

// Plays effects and looping background music through AudioSource components on its own node.
// LoadSoundTable fills the sound fields, and PlayBackgroundMusic notes the wanted loop in
// _currentMusic. If that loop cannot start yet, ResumeBackgroundMusic sets _musicWaits and
// returns; OnFrame then makes the clip in steps, puts it into AudioLibrary and starts the music.
// Effects borrow an idle source from a pool that grows when all are busy.
void AudioManager::OnCreate() {
  Instance = this;
  _backgroundSource = GetNode()->AddComponent<AudioSource>();
  _backgroundSource->loop = true;
  IsSoundOn = StoredKeys::IsSoundOn.Get() == 1;
  IsMusicOn = StoredKeys::IsMusicOn.Get() == 1;
}

void AudioManager::OnFrame() {
  // The first frames go to the screen before any sound is made.
  if (_framesSeen < 2) {
    if (++_framesSeen == 2 && _musicWaits) {
      // Cleared before the call, because ResumeBackgroundMusic sets it again when the loop still
      // has to be made.
      _musicWaits = false;
      ResumeBackgroundMusic();
    }
    return;
  }
  // Sounds are made ahead, a part a frame, but not in a frame that answers a touch: that one
  // goes to the screen at once.
  if (Input::PointerHeld() || Input::PointerReleased()) return;
  if (_making) {
    _making->Step();
    if (!_making->Done()) return;
    AudioLibrary::Put(_making->Take().TakeClip(_making->Name()));
    _making.reset();
    if (_musicWaits) {
      _musicWaits = false;
      ResumeBackgroundMusic();
    }
    return;
  }
  // The music asked for first, then the other loop, then the game's first effects, one a
  // frame: a game's first frame only plays them.
  const SoundInfor* warm[] = {
      &_currentMusic, &InGameBackgroundSound, &MenuBackgroundSound, &StartLevel, &PutItem, &blockBack};
  // _warmNext runs over the six fixed sounds and then Eats as one list: with three Eats, 6 to 8
  // mean Eats[0] to Eats[2]. It is kept between frames, so the search goes on where it stopped.
  for (; _warmNext < std::size(warm) + Eats.size(); ++_warmNext) {
    const SoundClip& clip =
        _warmNext < std::size(warm) ? warm[_warmNext]->Clip : Eats[_warmNext - std::size(warm)].Clip;
    if (!clip || AudioLibrary::IsMade(clip.Name())) continue;
    if (MusicMaker::Makes(clip.Name())) {
      // _warmNext stays on this entry; once the finished loop is in AudioLibrary, IsMade lets the
      // search pass it.
      _making = std::make_unique<MusicMaker>(clip.Name());
    } else {
      clip.Get();
      // The return below skips the loop's own increment. Without this step a clip that Get could
      // not make would be tried again on later frames and hold up the rest.
      ++_warmNext;
    }
    return;
  }
}

// Only waiting music counts; making effects ahead does not.
bool AudioManager::IsAnimating() const { return _musicWaits; }

void AudioManager::OnDestroy() {
  // A newer manager may have taken Instance over, and its pointer must stay.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::LoadSoundTable(const std::string& jsonText, const std::string& fileName) {
  Json table;
  std::string parseError;
  if (!ParseJson(jsonText, table, &parseError) || !table.is_object()) {
    Log::Error(fileName + ": not a valid sound table (" + parseError + "); the game plays without sounds");
    return;
  }
  // An entry is either a clip name or an object with "clip" and an optional number "volume".
  // Anything else gives a SoundInfor with its default values.
  auto read = [&](const Json& entry) {
    SoundInfor s;
    if (entry.is_string()) {
      s.Clip = SoundClip(entry.get<std::string>());
    } else if (entry.is_object() && entry.contains("clip") && entry["clip"].is_string()) {
      s.Clip = SoundClip(entry["clip"].get<std::string>());
      if (entry.contains("volume") && entry["volume"].is_number()) s.Volume = entry["volume"].get<float>();
    }
    return s;
  };
  auto field = [&](const char* name, SoundInfor& out) {
    // A name missing from the table leaves the field as it was; a name that is present replaces
    // it, even when its entry is unusable.
    if (table.contains(name)) out = read(table[name]);
  };
  if (table.contains("soundClick")) soundClick = read(table["soundClick"]).Clip;
  field("PutItem", PutItem);
  field("blockBack", blockBack);
  field("StartLevel", StartLevel);
  field("Gameover", Gameover);
  field("NewHighScore", NewHighScore);
  field("Excellent", Excellent);
  field("Amazing", Amazing);
  field("Perfect", Perfect);
  field("countScore", countScore);
  field("ShakeCup", ShakeCup);
  field("MenuBackgroundSound", MenuBackgroundSound);
  field("InGameBackgroundSound", InGameBackgroundSound);
  Eats.clear();
  if (table.contains("Eats") && table["Eats"].is_array())
    for (auto& e : table["Eats"]) Eats.push_back(read(e));
  if (Eats.size() < 3) {
    Log::Error(fileName + ": \"Eats\" needs three entries");
    // PlayEatSound picks entries 0 to 2, so a short list is filled up with entries that have no
    // clip. A longer list is kept whole.
    Eats.resize(3);
  }
}

AudioSource* AudioManager::GetNewAudioSource() {
  auto* s = GetNode()->AddComponent<AudioSource>();
  _audioSources.push_back(s);
  return s;
}

AudioSource* AudioManager::GetAudioSource() {
  // Taking an idle source keeps a new sound from cutting off one still playing.
  for (auto* s : _audioSources)
    if (!s->IsPlaying()) return s;
  return GetNewAudioSource();
}

void AudioManager::PlaySoundClick() {
  if (!IsSoundOn || !soundClick) return;
  GetAudioSource()->PlayOneShot(soundClick.Get(), 1.0f);
}

void AudioManager::PlaySoundEffect(const SoundInfor& sound) {
  if (!IsSoundOn) return;
  AudioSource* s = GetAudioSource();
  s->clip = sound.Clip.Get();
  s->volume = sound.Volume;
  s->Play();
}

void AudioManager::PlayEatSound(int numberline, int comboEat) {
  if (!IsSoundOn) return;
  // The combo outranks the line count: one line with comboEat 3 gives entry 2, one line with
  // comboEat 1 gives entry 0. Without a combo, any count other than 1 or 2 gives entry 2.
  size_t entry;
  if (comboEat >= 3)
    entry = 2;
  else if (comboEat == 2)
    entry = 1;
  else if (numberline == 1)
    entry = 0;
  else if (numberline == 2)
    entry = 1;
  else
    entry = 2;
  AudioSource* s = GetAudioSource();
  s->clip = entry < Eats.size() ? Eats[entry].Clip.Get() : nullptr;
  s->volume = 1.0f;
  s->Play();
}

void AudioManager::StopBackgroundMusic() {
  if (_backgroundSource) _backgroundSource->Stop();
}

// The choice is noted even while music is off, so a later ResumeBackgroundMusic with IsMusicOn set
// starts this loop.
void AudioManager::PlayBackgroundMusic(const SoundInfor& sound) {
  _currentMusic = sound;
  ResumeBackgroundMusic();
}

void AudioManager::ResumeBackgroundMusic() {
  if (!_backgroundSource) return;
  if (!IsMusicOn || !_currentMusic.Clip) {
    _backgroundSource->Stop();
    return;
  }
  // A loop not made yet is made over the next frames (the first frames go to the screen
  // first) and starts when it is whole.
  const std::string& name = _currentMusic.Clip.Name();
  if (_framesSeen < 2 || (!AudioLibrary::IsMade(name) && MusicMaker::Makes(name))) {
    _musicWaits = true;
    _warmNext = 0;  // the music asked for is the next one made
    return;
  }
  auto clip = _currentMusic.Clip.Get();
  // Asking for the loop already playing leaves it running and does not start it over.
  if (_backgroundSource->clip == clip && _backgroundSource->IsPlaying()) return;
  _backgroundSource->clip = clip;
  _backgroundSource->volume = _currentMusic.Volume;
  _backgroundSource->loop = true;
  _backgroundSource->Play();
}

// Gives the clip's name only while it is sounding; stopped or still waiting music gives an empty
// text.
std::string AudioManager::PlayingMusic() const {
  if (!_backgroundSource || !_backgroundSource->clip || !_backgroundSource->IsPlaying()) return "";
  return _backgroundSource->clip->name;
}
void AudioManager::Mute(bool) {}
void AudioManager::StopAllSoundEffect() {}
