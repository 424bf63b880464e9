// The engine demo scene: proves atlas sprites, SDF text, tweens, routines, buttons, audio
// and particles end to end. Every value is fixed (and particles draw from the seeded
// Random), so the same seed gives the same frames on desktop, in the browser and headless.
#include "demo/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneKit.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The star blinks: half a second lit, half a second dimmed, for as long as its node shows.
Routine BlinkStar(SpriteRenderer* star) {
  for (bool lit = false;; lit = !lit) {
    co_await WaitSeconds(0.5f);
    star->color.a = lit ? 1.f : 0.25f;
  }
}

void BuildDemo(Scene& scene) {
  Node* camNode = scene.CreateNode("Camera");
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  cam->background = Color(0.05f, 0.06f, 0.14f, 1);

  // Wide enough for any phone or desktop aspect.
  Node* bg = scene.CreateNode("Background");
  kit::AddSprite(bg, "demo_background", 0, -100)->size = {30, 13};

  Node* title = scene.CreateNode("Title");
  title->localPosition = {0, 4.6f, 0};
  auto* tl = kit::AddLabel(title, "Engine demo", 0.9f, Color::White(), 0, 10);
  tl->outline = 0.08f;
  tl->outlineColor = Color(0.1f, 0.1f, 0.3f, 1);

  // Three tiles: plain, greyscale, and one with the placed-cell shine sweeping on a loop.
  const Color tints[3] = {Color::White(), Color::White(), Color(1, 0.62f, 0.85f, 1)};
  for (int i = 0; i < 3; ++i) {
    Node* t = scene.CreateNode("Tile" + std::to_string(i));
    t->localPosition = {float(i - 1) * 1.6f, 2.2f, 0};
    t->localScale = {1.3f, 1.3f, 1};
    auto* sr = kit::AddSprite(t, "demo_tile", 0, 0);
    sr->color = tints[i];
    if (i == 1) sr->greyscale = 1;
    if (i == 2) {
      sr->shine = 0.8f;
      tween::Float(0, 1.5f, 1.2f, [sr](float v) { sr->shineTime = v; }, sr).SetEase(Ease::Linear).SetLoops(-1);
    }
  }

  // The gem bobs on a sine, one full cycle every two seconds.
  Node* gemHome = scene.CreateNode("GemHome");
  gemHome->localPosition = {-1.3f, 0.2f, 0};
  Node* gem = gemHome->CreateChild("Gem");
  gem->localScale = {1.4f, 1.4f, 1};
  kit::AddSprite(gem, "demo_gem", 0, 5);
  tween::Float(0, 6.2831853f, 2.f, [gem](float a) { gem->localPosition.y = 0.3f * std::sin(a); }, gem)
      .SetEase(Ease::Linear)
      .SetLoops(-1);

  Node* star = scene.CreateNode("Star");
  star->localPosition = {1.3f, 0.2f, 0};
  star->localScale = {1.4f, 1.4f, 1};
  auto* starSprite = kit::AddSprite(star, "demo_star", 0, 5);
  star->StartRoutine(BlinkStar(starSprite));

  // The button: a tap plays "tap", bursts particles and counts.
  Node* button = scene.CreateNode("TapButton");
  button->localPosition = {0, -2.4f, 0};
  button->localScale = {1.5f, 1.5f, 1};
  auto* face = kit::AddSprite(button, "demo_button", 0, 10);
  auto* btn = button->AddComponent<Button>();
  btn->size = face->DrawSize();
  btn->sortingOrder = 10;
  kit::AddLabel(button->CreateChild("Label"), "Tap me", 0.42f, Color(1, 1, 1, 1), 0, 11);
  auto* audio = button->AddComponent<AudioSource>();

  Node* burstNode = scene.CreateNode("Burst");
  burstNode->localPosition = button->localPosition;
  auto* burst = burstNode->AddComponent<ParticleEmitter>();
  burst->playOnEnable = false;
  burst->burst = 40;
  burst->speedMin = 2;
  burst->speedMax = 5;
  burst->sizeStart = 0.3f;
  burst->sizeEnd = 0.05f;
  burst->colors = {Color::FromHex("#FFD24A"), Color::FromHex("#FF6FB5"), Color::FromHex("#6FD8FF")};
  burst->sortingOrder = 20;

  Node* counter = scene.CreateNode("Counter");
  counter->localPosition = {0, -4.4f, 0};
  auto* counterLabel = kit::AddLabel(counter, "Taps: 0", 0.5f, Color::White(), 0, 10);
  counterLabel->color = Color(0.8f, 0.85f, 1, 1);

  btn->AddListener([audio, burst, counterLabel, button, taps = 0]() mutable {
    if (auto clip = AudioLibrary::Get("tap")) audio->PlayOneShot(clip);
    burst->Play();
    counterLabel->text = "Taps: " + std::to_string(++taps);
    tween::Kill(button);
    button->localScale = {1.35f, 1.35f, 1};
    tween::Scale(button, 1.5f, 0.25f).SetEase(Ease::OutBack);
  });
}

}  // namespace

void RegisterDemoScene() { Scene::Register("Demo", BuildDemo); }
