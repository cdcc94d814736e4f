#pragma once
// The pre-listen player on slot 4, its own output device: one file at a time, with stop, restart,
// volume and mute, a position in percent that the user can move to seek, and a stop of its own at
// the file's end. Non-visual: the CUE window mirrors the state kept here (its status text, the
// position bar and the volume bar).
//
// The file's one-time end sync only posts WM_CUEEND to this object with its stream as wParam; an end
// of a stream that is not the slot's current one any more (the next file started meanwhile) is a late
// one and is ignored.
#include "audiolib/AudioLib.h"
#include "platform/AnswerWait.h"
#include "platform/BoundedCall.h"

#include <QObject>
#include <QString>

#include <utility>

namespace platform {
class MessageEvent;
}

class TCUEPlayback : public QObject {
    Q_OBJECT
public:
    static constexpr int PositionMin = 1; // the position bar's range, in percent
    static constexpr int PositionMax = 100;
    static constexpr int DesignVolume = 50; // the volume bar's place before the set-up

    explicit TCUEPlayback(QObject* parent = nullptr);

    // Control state the window mirrors.
    const QString& StatusText() const { return statusText_; }
    int Position() const { return position_; }
    int Volume() const { return volume_; }
    int SavedVolume() const { return savedVolume_; }
    const QString& LastFile() const { return lastFile_; }
    int LengthSec() const { return lengthSec_; }

    // The set-up of the window's first showing: the saved cue volume, then the output device.
    void SetUp();

    // Stops what plays, then looks at the file and opens it on a thread of its own within the bound of a
    // call on a share; one that gives no answer in time is given up with a log line, and a file still
    // held from an earlier request is given up at once. A missing file ends there, silently. Otherwise
    // the status shows the file's name, the window is asked to show, and the file plays; one the library
    // cannot open shows the "BAD theme?" box. A later PlayFile or a stop before the answer wins: what was
    // opened is freed.
    void PlayFile(const QString& path);
    // Whether a file given to PlayFile is still being looked at or opened.
    bool Opening() const { return opening_ > 0; }
    void SetLookBound(int milliseconds) { lookBoundMs_ = milliseconds; }
    void StopPlayer();
    // The last file again from its start; nothing before any file.
    void Restart() { PlayFile(lastFile_); }

    // The volume bar moved (0..100): the stream takes it at once.
    void SetVolume(int volume);
    // On: the volume is kept to restore and goes to 0. Off: the kept volume returns and 0 is kept.
    void SetMuted(bool on);
    // Initialises the slot's output device (the set-up, and the device window's Apply).
    bool InitOutputDevice();

    // The position timer's tick: the bar follows the stream while the slot plays.
    void PositionTick();
    // The user moved the bar: the stream seeks there while the slot plays.
    void Seek(int position);

    // WM_CUEEND, from this object's event() or forwarded by the window; false for any other message.
    bool HandleMessage(const platform::MessageEvent& message);

signals:
    void StatusShown(const QString& text);
    // The bar is moved by the player (the tick, a stop), never by the user: it must not seek.
    void PositionShown(int position);
    void VolumeShown(int volume);
    // PlayFile wants the window on screen and on top.
    void ShowRequested();

protected:
    bool event(QEvent* event) override;

private:
    QString statusText_;
    int position_ = PositionMin;
    int volume_ = DesignVolume;
    int savedVolume_ = 0;
    QString lastFile_;
    int lengthSec_ = 0;

    uint64_t request_ = 0;         // the last PlayFile or stop; an open for an earlier one is not wanted
    audiolib::Handle playing_ = 0; // the stream started last and not stopped since; only its end counts

    // What the look found at the path. A stream nobody took (a request passed by a later one, an answer
    // past the bound) is freed with it.
    struct Opened {
        bool exists = false;
        audiolib::Handle stream = 0;
        Opened() = default;
        Opened(Opened&& other) noexcept;
        Opened& operator=(Opened&& other) noexcept;
        ~Opened();
        audiolib::Handle Take() { return std::exchange(stream, 0); }
    };
    // Plays what the look opened for the path, as the request wanted it.
    void OpenAndPlay(const QString& path, Opened opened);
    void ShowStatus(const QString& text);
    void ShowPosition(int position);
    int opening_ = 0; // requests whose look has not answered yet
    int lookBoundMs_ = platform::AnswerWaitMs;
};
