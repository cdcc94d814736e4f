#pragma once
// The day's log in a temporary folder while the object lives, keeping every entry whatever its level,
// with the lines written meanwhile. The log's folder, level and file come back as they were.
#include "TempFolder.h"
#include "foundation/General.h"
#include "foundation/Log.h"

#include <QStringList>

class LogLines {
public:
    LogLines() : savedDir_(LogDir), savedLevel_(Log.Level), savedFile_(Log.FileName), savedClosed_(Log.Closed)
    {
        LogDir = folder_.File("logs/");
        Log.Level = -1;
        Log.FileName = Log.DailyLogFileName();
        Log.OpenLogFile();
        Log.Memo = [this](const QString& line) { lines.append(line); };
    }
    ~LogLines()
    {
        Log.Memo = nullptr;
        Log.CloseLogFile();
        Log.Closed = savedClosed_;
        Log.FileName = savedFile_;
        Log.Level = savedLevel_;
        LogDir = savedDir_;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines that hold the text.
    qsizetype Count(const QString& text) const { return lines.filter(text).size(); }

    QStringList lines;

private:
    TempFolder folder_;
    QString savedDir_;
    int savedLevel_;
    QString savedFile_;
    bool savedClosed_;
};
