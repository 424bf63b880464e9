// The three scripted boards of the first-run tutorial: occupied cells (index = column + row * 8),
// their colours, and the cells the offered piece must cover. Played by GameController.Tutorial.cpp.
// Plain arrays: constant data, with no vectors built and torn down at start-up.
#pragma once

namespace TutorialBoards {

// Colour ids as the cell sprites are ordered.
constexpr int BLUE = 0, ORANGE = 1, PINK = 2, SKY = 3, RED = 4;

// Board 1: row 4 full but for cell 36; a single cell completes it.
inline constexpr int kBoard1[] = {32, 33, 34, 35, 37, 38, 39};
inline constexpr int kBoard1Color[] = {SKY, SKY, SKY, SKY, SKY, SKY, SKY};
inline constexpr int kTargets1[] = {36};

// Board 2: rows 3 and 4 full but for cells 27 and 35; the horizontal pair, turned upright.
inline constexpr int kBoard2[] = {24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39};
inline constexpr int kBoard2Color[] = {SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY, SKY};
inline constexpr int kTargets2[] = {27, 35};

// Board 3: a cross with a 2 x 2 hole in its middle; the square clears two rows and two columns.
inline constexpr int kBoard3[] = {3,  4,  11, 12, 19, 20, 24, 25, 26, 29, 30, 31,
                                  32, 33, 34, 37, 38, 39, 43, 44, 51, 52, 59, 60};
inline constexpr int kBoard3Color[] = {RED,    RED,    RED,    RED,    ORANGE, ORANGE, RED,    RED,
                                       ORANGE, ORANGE, RED,    RED,    RED,    RED,    ORANGE, ORANGE,
                                       RED,    RED,    ORANGE, ORANGE, RED,    RED,    RED,    RED};
inline constexpr int kTargets3[] = {27, 28, 35, 36};

}  // namespace TutorialBoards
