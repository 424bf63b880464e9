# Screens, popups, notices, audio, the camera and the presentation components.
bp_sources(UI_SOURCES ui
  AnimatedButton.cpp AudioManager.cpp ButtonRanking.cpp ButtonSound.cpp ButtonSwitch.cpp CameraController.cpp
  DailyGiftCalendar.cpp FollowingCanvas.cpp GameHelper.cpp GameServices.cpp Haptics.cpp LayerBase.cpp LGame.cpp
  LHome.cpp
  MarketAddress.cpp MusicRecipes.cpp NotifyController.cpp PingPongAlpha.cpp PopupController.cpp
  KeyFocus.cpp PopupDailyGift.cpp PopupGameOver.cpp PopupPause.cpp PopupRate.cpp PopupShop.cpp PopupStats.cpp
  ProgressTransfer.cpp ReplayPlayer.cpp Rotate.cpp
  RotatorGrant.cpp RotatorPopups.cpp RotatorViewLimit.cpp ScreenEvents.cpp SoundRecipes.cpp
  TextWrap.cpp UIController.cpp UIScene.cpp UiKit.cpp UiStateReport.cpp)
