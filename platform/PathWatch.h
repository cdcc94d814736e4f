#pragma once
// A watch of one file and its folder, kept on a thread of its own: adding a watch looks at the path,
// and a path on a share that hangs would hold whoever adds it. A watch held there holds only its own
// thread, which is let go, never waited for, when the watch goes.
#include <QObject>
#include <QString>

class QThread;

namespace platform {

class WatchedFile;

class PathWatch : public QObject {
    Q_OBJECT
public:
    explicit PathWatch(QObject* parent = nullptr);
    ~PathWatch() override;

    // From now on the file and its folder are watched, as far as they exist, instead of what was; an
    // empty path watches nothing. A notice watches the path again: a replace swaps the file under it.
    void Watch(const QString& file);

signals:
    // The file or its folder changed; on the thread that owns this object.
    void Changed();

private:
    QThread* thread_;
    WatchedFile* watcher_; // lives on thread_
};

} // namespace platform
