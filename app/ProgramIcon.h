#pragma once
// The program's icon for its window and the task bar: one picture at several
// sizes, built into the program.

#include <vector>

#include "platform/Forms.h"

std::vector<TIconImage> ProgramIconImages();
