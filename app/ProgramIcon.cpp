#include "app/ProgramIcon.h"

#include "app/e2pr4sim.xpm"

const char* const* const ProgramIcon = e2pr4sim_icon;
