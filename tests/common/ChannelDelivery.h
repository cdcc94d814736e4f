#pragma once
// Delivers what a channel posted to itself until it rests, letting the workers that open its entries
// finish between rounds: an entry started by a jump or by Play is on air when it returns. For the
// suites that link playout.
#include "platform/Messages.h"
#include "playout/ChannelPlayback.h"

#include <QCoreApplication>
#include <QObject>

inline void DeliverToChannel(TChannelPlayback& playback)
{
    class Counter : public QObject {
    public:
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += platform::AsMessage(event) != nullptr;
            return false;
        }
    } counter;
    playback.installEventFilter(&counter);
    for (int round = 0; round < 1000; ++round) {
        playback.NextEntry().WaitIdle();
        const int before = counter.seen;
        QCoreApplication::sendPostedEvents(&playback, 0);
        if (counter.seen == before && playback.NextEntry().Busy() == 0)
            break;
    }
    playback.removeEventFilter(&counter);
}
