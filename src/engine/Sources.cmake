# The engine's sources; each backend's apart, since only the apps choose one.
bp_sources(ENGINE_SOURCES engine
  anim/Animator.cpp
  audio/AudioClip.cpp audio/AudioLibrary.cpp audio/AudioSource.cpp audio/Mixer.cpp audio/Synth.cpp
  core/Engine.cpp core/Extensions.cpp core/Json.cpp core/JsonNumber.cpp core/JsonValue.Dump.cpp
  core/JsonValue.Parse.cpp core/JsonValue.cpp core/Log.cpp core/Math.cpp core/Node.cpp core/Pool.cpp
  core/Random.cpp core/RandomStream.cpp core/Routine.cpp core/Scene.cpp core/Time.cpp core/Tween.cpp
  input/Input.cpp
  physics/Physics2D.cpp
  platform/FileSystem.cpp platform/LocalTime.cpp
  render/Atlas.cpp render/Camera.cpp render/Font.cpp render/ImageIO.cpp render/Occlusion.cpp render/Renderer.cpp
  kit/SceneKit.cpp kit/SceneSheet.cpp kit/SheetParts.cpp
  render/ShapeCache.cpp render/SpriteRenderer.cpp
  settings/FileStorage.cpp settings/Settings.cpp)
bp_sources(HEADLESS_BACKEND_SOURCES engine platform/headless/Harness.cpp platform/headless/HeadlessPlatform.cpp)
bp_sources(SDL_BACKEND_SOURCES engine platform/sdl/SdlGl.cpp platform/sdl/SdlPlatform.cpp)
bp_sources(WEB_BACKEND_SOURCES engine platform/web/WebAudio.cpp platform/web/WebPlatform.cpp)
