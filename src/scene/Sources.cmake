# The composition root: the game scene built from content/, and the state reports.
bp_sources(SCENE_SOURCES scene GameScene.cpp GameStateReport.cpp)
