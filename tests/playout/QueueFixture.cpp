/*
 * Sets up the shared state for channel-1 queue tests and puts it back afterwards. The constructor
 * changes channel 1's station options, clears slot 1, moves the log into the temporary folder and
 * copies each log line into logLines; the destructor undoes these. The static helpers build a
 * queue from dropped entries without reading files, wait for the queue's worker and set
 * selections. PlaceStreams sets up slot 1 as after an advance.
 */
#include "QueueFixture.h"

#include "WavWriter.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "playout/QueueMimeTypes.h"

#include <QMimeData>
#include <QTest>

QueueFixture::QueueFixture() : savedLogDir_(LogDir)
{
    StationOptions.CrossfadeEnabled[1] = true;
    StationOptions.CrossfadeMin[1] = 60;
    StationOptions.CrossfadeInterval[1] = 5;
    StationOptions.FadeInterval[1] = 5;
    Channels[1] = TChannel{};

    // The log directory is moved into the temporary folder before the daily file is named and
    // opened there.
    LogDir = folder.Path() + "logs/";
    Log.Level = -1;
    Log.FileName = Log.DailyLogFileName();
    Log.OpenLogFile();
    Log.Memo = [this](const QString& line) { logLines.append(line); };
}

QueueFixture::~QueueFixture()
{
    // Cleared first because the callback captures this, so no later log line can reach a fixture
    // being destroyed.
    Log.Memo = nullptr;
    Log.CloseLogFile();
    Log.Closed = true;
    LogDir = savedLogDir_;
    Channels[1] = TChannel{};
    // savedOptions_ was copied by its member initializer, which runs before the constructor body
    // changed the channel-1 options.
    StationOptions = savedOptions_;
}

QString QueueFixture::Wav(const QString& name, int seconds)
{
    // 8 kHz mono 8-bit keeps a 200 s fixture at 1.6 MB.
    const testing_support::WavFormat format{8000, 1, 8};
    const QString path = folder.File(name);
    // Every sample is 0.0, so the file is silent; 200 s at 8000 frames of one byte makes 1,600,000
    // bytes.
    EXPECT_TRUE(testing_support::WriteWav(path, format, int64_t(seconds) * format.sampleRate,
                                          [](int64_t, int) { return 0.0; }));
    return path;
}

void QueueFixture::AppendEntry(TChannelQueue& queue, const QString& title, int64_t seconds, uint8_t keep)
{
    QMimeData mime;
    EncodeFolderFiles(mime, {TTemaData{title, "/music/" + title, seconds, 128, keep, 0}});
    queue.Drop(mime, 0);
}

void QueueFixture::FinishReading(const TChannelQueue& queue)
{
    // Polls while processing events for up to 10 s; on timeout it records a failure and the test
    // carries on.
    EXPECT_TRUE(QTest::qWaitFor([&queue] { return !queue.ReadingFiles(); }, 10000));
}

QStringList QueueFixture::Titles(const TChannelQueue& queue)
{
    QStringList titles;
    for (int row = 0; row < queue.Count(); ++row)
        titles.append(queue.Entry(row).Title);
    return titles;
}

void QueueFixture::PlaceStreams(audiolib::Handle playing, audiolib::Handle previous, int index)
{
    TChannel& slot = Channels[1];
    slot = TChannel{};
    // The previous handle goes on air at index - 1 and is released, then the playing handle goes
    // on at index; for index 3 that is 2 then 3.
    slot.SetItemIndex(index - 1);
    slot.PutOnAir(previous);
    slot.ReleaseAir();
    slot.SetItemIndex(index);
    slot.PutOnAir(playing);
}

void QueueFixture::Select(TChannelQueue& queue, const QList<int>& rows)
{
    // Cleared first, so only the given rows end up selected; an empty list leaves nothing
    // selected.
    queue.Selection().clearSelection();
    for (const int row : rows)
        queue.Selection().select(queue.index(row), QItemSelectionModel::Select);
}
