#pragma once
// The GUI test harness in one include: a private X server (XServer), the processes started on it
// (ChildProcess), their windows (ClientWindow) and the pictures read back from them (Image).
#include "tests/harness/ChildProcess.h"
#include "tests/harness/ClientWindow.h"
#include "tests/harness/HarnessError.h"
#include "tests/harness/Image.h"
#include "tests/harness/Wait.h"
#include "tests/harness/XServer.h"
