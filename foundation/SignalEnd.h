#pragma once
// An end by a signal leaves a trace: one line on stderr and in the day's log naming the signal and who
// sent it, before the program takes its own road out.
#include "platform/TerminationSignals.h"

void ReportSignalEnd(const platform::ReceivedSignal& received);
