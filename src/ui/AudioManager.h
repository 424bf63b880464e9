// The game's short sounds on a growing pool of sources, and the sound and music switches.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct AudioClip;
class AudioSource;
}

struct SoundInfor {
  std::shared_ptr<engine::AudioClip> Clip;
  float Volume = 1.0f;
};

class AudioManager : public engine::Component {
 public:
  static inline AudioManager* Instance = nullptr;
  static inline bool IsSoundOn = true;
  static inline bool IsMusicOn = true;
  static constexpr const char* KEY_SOUND = "IsSoundOn";
  static constexpr const char* KEY_MUSIC = "IsMusicOn";

  std::shared_ptr<engine::AudioClip> soundClick;
  SoundInfor PutItem, blockBack, StartLevel, Gameover, NewHighScore;
  SoundInfor Excellent, Amazing, Perfect;
  std::vector<SoundInfor> Eats;
  SoundInfor countScore, ShakeCup;
  SoundInfor MenuBackgroundSound, InGameBackgroundSound;

  engine::AudioSource* _backgroundSource = nullptr;
  std::vector<engine::AudioSource*> _audioSources;

  // Fills the clips from the sound table (content "sounds.json": field -> clip, volume).
  void LoadSoundTable(const std::string& jsonText, const std::string& fileName);

  void PlaySoundClick();
  void PlaySoundEffect(const SoundInfor& sound);
  void PlayEatSound(int numberline, int comboEat);
  engine::AudioSource* GetAudioSource();
  engine::AudioSource* GetNewAudioSource();
  void StopBackgroundMusic();
  void PlayBackgroundMusic(const SoundInfor& sound);
  void Mute(bool isMute);
  void StopAllSoundEffect();

  void OnCreate() override;
  void OnDestroy() override;
};
