#include "platform/Dialogs.h"

bool ForceCurrentDirectory = false;
