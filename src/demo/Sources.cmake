# The engine demo scene: engine calls only.
bp_sources(DEMO_SOURCES demo DemoScene.cpp)
