# Board play: the controller and its input loop, cells, pieces, clearing, dealing, rotators,
# the saved game and the tutorial.
bp_sources(BOARD_SOURCES board
  BackgroundItem.cpp Block.cpp BlockFxController.cpp BlockItem.cpp BoardItemPool.cpp BoardModel.cpp Dealer.cpp
  EffectBonus.cpp EffectScore.cpp GameContent.cpp GameController.cpp GameController.Replay.cpp
  GameController.SavedGame.cpp GameController.Tutorial.cpp GameRecorder.cpp GameStats.cpp
  HandTutorialController.cpp LifeTimeEffect.cpp PoolingBlock.cpp PoolingEffect.cpp RaycasCheckFull.cpp
  RecordText.cpp ReplayCheck.cpp ReplayRecord.cpp ReplaySimulator.cpp ReplayStore.cpp SavedGame.cpp StoreVersion.cpp
  Accessibility.cpp GameAnnouncer.cpp GameController.Keyboard.cpp GameController.Symbols.cpp ProgressFile.cpp)
