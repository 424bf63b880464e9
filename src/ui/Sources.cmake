# Screens, popups, notices, audio, the camera and the presentation components.
bp_sources(UI_SOURCES ui
  AnimatedButton.cpp AudioManager.cpp ButtonRanking.cpp ButtonSound.cpp ButtonSwitch.cpp CameraController.cpp
  DailyGiftCalendar.cpp ElementDailyGift.cpp FollowingCanvas.cpp GameHelper.cpp GameServices.cpp Haptics.cpp
  KeyFocus.cpp LayerBase.cpp LGame.cpp LHome.cpp MarketAddress.cpp MusicRecipes.cpp NotifyController.cpp
  PingPongAlpha.cpp PopupConfirm.cpp PopupController.cpp PopupDailyGift.cpp PopupGameOver.cpp
  PopupHighscore.cpp PopupPause.cpp PopupRate.cpp PopupSetting.cpp PopupShop.cpp PopupStack.cpp PopupStats.cpp
  ProgressTransfer.cpp ReplayPlayer.cpp Rotate.cpp RotatorGrant.cpp RotatorPopups.cpp RotatorViewLimit.cpp
  ScreenCover.cpp ScreenEvents.cpp SoundClip.cpp SoundRecipes.cpp TextWrap.cpp UIController.cpp UiKit.cpp UiKit.Parts.cpp UIScene.cpp UiStateReport.cpp)
