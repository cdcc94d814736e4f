#pragma once
// A file's record read off the GUI thread: the information windows show it once it has been read, so a
// slow or hung share never holds the window that asked, nor a later request for another file.
#include "audioinfo/OFileData.h"
#include "platform/AnswerWait.h"
#include "platform/BoundedCall.h"

#include <QObject>

#include <functional>
#include <memory>

class TFileDataLater {
public:
    // Records are handed to the receiver's thread; the receiver owns this object or outlives it.
    explicit TFileDataLater(QObject* receiver, int boundMs = platform::AnswerWaitMs)
        : receiver_(receiver), boundMs_(boundMs)
    {
    }

    // Reads the file's record with its tags on a thread of its own within the bound of a call on a share;
    // done gets it on the receiver's thread. A file that gives no answer in time, or is still held from
    // an earlier request, gets a log line instead.
    void Read(const QString& path, std::function<void(const TOFileData& data)> done);
    // Whether a record asked for has not come yet.
    bool Busy() const { return *reading_ > 0; }

private:
    QObject* receiver_;
    int boundMs_;
    std::shared_ptr<int> reading_ = std::make_shared<int>(0);
};
