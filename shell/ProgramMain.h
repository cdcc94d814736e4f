#pragma once
// What both programs' main does around their own life: the display platform, the application object
// with its error boundary, the control library, and the test record when a test asks for it.
#include "platform/Privileges.h"

#include <functional>

// An elevated program ends at once with status 1, before Qt reads its environment or loads a plugin.
int ProgramMain(int argc, char** argv, const std::function<int()>& run,
                bool elevated = platform::RunsElevated());
