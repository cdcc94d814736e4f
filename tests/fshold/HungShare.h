#pragma once
// A share that hangs, for the window tests: every file-system call on a folder's "hung/" is held by the
// hold shim (FsHold.h) from Hang until Release (at most HoldLimitMs, so a test that gets it wrong ends
// instead of hanging), then goes on, or fails with the errno given. The thread that calls Hang is the
// watched one: GuiCalls counts what it called there since.
#include "FsHold.h"

#include <QDir>
#include <QFile>
#include <QString>

class HungShare {
public:
    static constexpr int HoldLimitMs = 20000;

    // The share is the folder's "hung/", made here; it answers until Hang.
    explicit HungShare(const QString& folder)
        : share_(QDir(folder).filePath("hung")), switch_(QDir(folder).filePath("hang"))
    {
        QDir().mkpath(share_);
        FailWith(0);
    }
    ~HungShare()
    {
        // Every held call goes on, so the workers let go finish.
        FsHoldSet(nullptr, nullptr, 0, 0);
        FsHoldFailWatched(0);
        Release();
    }
    HungShare(const HungShare&) = delete;
    HungShare& operator=(const HungShare&) = delete;

    QString File(const QString& name) const { return QDir(share_).filePath(name); }
    const QString& Path() const { return share_; }

    void Hang()
    {
        QFile(switch_).open(QIODevice::WriteOnly);
        FsHoldWatchThisThread();
    }
    void Release() { QFile::remove(switch_); }
    // From now on each call held fails with this errno after its hold (0: it goes on).
    void FailWith(int failErrno)
    {
        FsHoldSet("/hung/", QFile::encodeName(switch_).constData(), HoldLimitMs, failErrno);
    }

    static long GuiCalls() { return FsHoldWatchedCalls(); }
    static long AllCalls() { return FsHoldAllCalls(); }
    static long HeldNow() { return FsHoldHeldNow(); }
    // Calls held now on the share's file of that name.
    long HeldNowOn(const QString& name) const
    {
        return FsHoldHeldNowOn(QFile::encodeName(File(name)).constData());
    }

private:
    QString share_;
    QString switch_;
};
