// The game's short sounds on a growing pool of sources, and the sound and music switches.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/StoredKeys.h"

#include "engine/core/Component.h"
#include "ui/SoundClip.h"
#include "ui/SoundRecipes.h"

namespace engine {
struct AudioClip;
class AudioSource;
}

struct SoundInfor {
  SoundClip Clip;
  float Volume = 1.0f;
};

class AudioManager : public engine::Component {
 public:
  static inline AudioManager* Instance = nullptr;
  static inline bool IsSoundOn = true;
  static inline bool IsMusicOn = true;
  static constexpr const char* KEY_SOUND = StoredKeys::IsSoundOn.name;
  static constexpr const char* KEY_MUSIC = StoredKeys::IsMusicOn.name;

  SoundClip soundClick;
  SoundInfor PutItem, blockBack, StartLevel, Gameover, NewHighScore;
  SoundInfor Excellent, Amazing, Perfect;
  std::vector<SoundInfor> Eats;
  SoundInfor countScore, ShakeCup;
  SoundInfor MenuBackgroundSound, InGameBackgroundSound;

  engine::AudioSource* _backgroundSource = nullptr;
  SoundInfor _currentMusic;
  std::vector<engine::AudioSource*> _audioSources;

  // Names the clips from the sound table (content "sounds.json": field -> clip, volume); each
  // is made on its first play.
  void LoadSoundTable(const std::string& jsonText, const std::string& fileName);

  void PlaySoundClick();
  void PlaySoundEffect(const SoundInfor& sound);
  void PlayEatSound(int numberline, int comboEat);
  engine::AudioSource* GetAudioSource();
  engine::AudioSource* GetNewAudioSource();
  void StopBackgroundMusic();
  // Loops `sound` on the music source while the music switch is on; remembered either way,
  // so switching the music back on resumes the loop of the current screen.
  void PlayBackgroundMusic(const SoundInfor& sound);
  void ResumeBackgroundMusic();
  // The clip name of the music sounding now ("" when silent).
  std::string PlayingMusic() const;
  void Mute(bool isMute);
  void StopAllSoundEffect();

  void OnCreate() override;
  void OnFrame() override;
  bool IsAnimating() const override;  // frames keep coming while a music loop waits to be made
  void OnDestroy() override;

 private:
  size_t _warmNext = 0;  // the next of the clips made ahead (OnFrame's list)
  int _framesSeen = 0;
  bool _musicWaits = false;             // asked for before it was made
  std::unique_ptr<MusicMaker> _making;  // the loop being made, a part a frame
};
