#pragma once
// The GUI test harness in one include: a private X server (XServer), the processes started on it
// (ChildProcess), their windows (ClientWindow) and the pictures read back from them (Image).
#include "testkit/harness/ChildProcess.h"
#include "testkit/harness/ClientWindow.h"
#include "testkit/harness/HarnessError.h"
#include "testkit/harness/Image.h"
#include "testkit/harness/Wait.h"
#include "testkit/harness/XServer.h"
