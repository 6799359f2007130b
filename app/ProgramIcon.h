#pragma once
// The program's icon for its window and the task bar: one picture at several
// sizes, each the bytes of a PNG file built into the program.

#include <span>
#include <vector>

std::vector<std::span<const unsigned char>> ProgramIconImages();
