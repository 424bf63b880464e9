// Sound playback through the engine mixer; the sound table comes from content.
#include "ui/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/settings/Settings.h"
#include "services/StoredKeys.h"

using namespace engine;

void AudioManager::OnCreate() {
  Instance = this;
  _backgroundSource = GetNode()->AddComponent<AudioSource>();
  _backgroundSource->loop = true;
  IsSoundOn = StoredKeys::IsSoundOn.Get() == 1;
  IsMusicOn = StoredKeys::IsMusicOn.Get() == 1;
}

void AudioManager::OnFrame() {
  if (_framesSeen < 2 && ++_framesSeen == 2 && _musicWaits) {
    _musicWaits = false;
    ResumeBackgroundMusic();
    return;
  }
  // Synthesised clips are made on first play, and the in-game loop alone takes a frame's
  // worth of time: made one a frame while the home screen waits, a game's first frame only
  // plays them.
  const SoundInfor* warm[] = {&InGameBackgroundSound, &StartLevel, &PutItem, &blockBack};
  if (_warmNext < 4)
    warm[_warmNext]->Clip.Get();
  else if (_warmNext - 4 < Eats.size())
    Eats[_warmNext - 4].Clip.Get();
  else
    return;
  ++_warmNext;
}

void AudioManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AudioManager::LoadSoundTable(const std::string& jsonText, const std::string& fileName) {
  Json table;
  std::string parseError;
  if (!ParseJson(jsonText, table, &parseError) || !table.is_object()) {
    Log::Error(fileName + ": not a valid sound table (" + parseError + "); the game plays without sounds");
    return;
  }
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
    Eats.resize(3);
  }
}

AudioSource* AudioManager::GetNewAudioSource() {
  auto* s = GetNode()->AddComponent<AudioSource>();
  _audioSources.push_back(s);
  return s;
}

AudioSource* AudioManager::GetAudioSource() {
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
  // Making a loop takes longer than a whole frame: the first frame goes to the screen before
  // the music is made (the second frame's update makes it).
  if (_framesSeen < 2) {
    _musicWaits = true;
    return;
  }
  auto clip = _currentMusic.Clip.Get();
  if (_backgroundSource->clip == clip && _backgroundSource->IsPlaying()) return;
  _backgroundSource->clip = clip;
  _backgroundSource->volume = _currentMusic.Volume;
  _backgroundSource->loop = true;
  _backgroundSource->Play();
}

std::string AudioManager::PlayingMusic() const {
  if (!_backgroundSource || !_backgroundSource->clip || !_backgroundSource->IsPlaying()) return "";
  return _backgroundSource->clip->name;
}
void AudioManager::Mute(bool) {}
void AudioManager::StopAllSoundEffect() {}
