/*
 * Opens the log's file with the desktop's handler, flushed first when FlushEach is set.
 */
#include "foundation_gui/LogViewer.h"

#include "foundation/Log.h"
#include "platform_gui/Desktop.h"

void ViewLogFile(TLog& log)
{
    if (log.FlushEach)
        log.Flush();
    platform::OpenWithDesktopOrSay(log.FileName);
}
