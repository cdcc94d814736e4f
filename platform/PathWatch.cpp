#include "platform/PathWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>

namespace platform {

// The watcher and the file it watches, touched on the watch's thread only.
class WatchedFile : public QFileSystemWatcher {
public:
    void Watch(const QString& file)
    {
        file_ = file;
        Rewatch();
    }
    void Rewatch()
    {
        if (const QStringList watched = files() + directories(); !watched.isEmpty())
            removePaths(watched);
        if (file_.isEmpty())
            return;
        const QFileInfo info(file_);
        if (info.absoluteDir().exists())
            addPath(info.absolutePath());
        if (info.exists())
            addPath(info.absoluteFilePath());
    }

private:
    QString file_;
};

PathWatch::PathWatch(QObject* parent) : QObject(parent), thread_(new QThread), watcher_(new WatchedFile)
{
    thread_->setObjectName(QStringLiteral("PathWatch"));
    watcher_->moveToThread(thread_);
    WatchedFile* watcher = watcher_;
    // The watch again on its own thread; the notice to this object's thread, queued, and dropped once
    // this object is gone.
    for (const auto notice : {&QFileSystemWatcher::fileChanged, &QFileSystemWatcher::directoryChanged}) {
        connect(watcher, notice, watcher, [watcher] { watcher->Rewatch(); });
        connect(watcher, notice, this, &PathWatch::Changed);
    }
    thread_->start();
}

PathWatch::~PathWatch()
{
    // The watch's thread ends once its calls have returned; one held on a share is not waited for, and
    // then its thread and watcher stay until the process ends.
    QThread* thread = thread_;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        watcher_,
        [watcher = watcher_, thread] {
            delete watcher;
            thread->quit();
        },
        Qt::QueuedConnection);
}

void PathWatch::Watch(const QString& file)
{
    QMetaObject::invokeMethod(
        watcher_, [watcher = watcher_, file] { watcher->Watch(file); }, Qt::QueuedConnection);
}

} // namespace platform
