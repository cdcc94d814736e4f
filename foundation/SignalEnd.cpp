/*
 * Reports an end by signal as one stderr line, flushed at once, and a level-1 log entry.
 */
#include "foundation/SignalEnd.h"

#include "foundation/Log.h"

#include <cstdio>

void ReportSignalEnd(const platform::ReceivedSignal& received)
{
    const QString text = platform::SignalEndText(received);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    WriteLog(1, 0, -1, -1, -1, text);
}
