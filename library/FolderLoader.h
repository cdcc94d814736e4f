#pragma once
// Reads the files of folder pages on a worker thread and hands them to the GUI thread in batches, in
// page and folder order, so the station keeps playing and every window answers while thousands of
// files are read. Pages are named by their token: the receiver decides whether the page still exists.
//
// Each folder is read on a thread of its own that claims the folder's path (ShareCalls) while it reads.
// A folder whose reading gives no answer within the bound (no file, nor its end, since the last one) is
// passed over: the files it gave stay, its thread is let go, and the next folder is read. A folder
// still held from an earlier load is passed over at once, with no new thread.
#include "audioinfo/FolderListing.h"
#include "platform/BoundedCall.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// One page's share of a load.
struct TFolderJob {
    uint64_t Page = 0;
    QString Name;        // reported before the page's folders; empty: not reported
    QStringList Folders; // absolute paths, read in this order
};

struct TFolderLoad;

class TFolderLoader : public QObject {
    Q_OBJECT
public:
    // What one folder may cost the load between two answers: listing a large folder on a slow share
    // is one call.
    static constexpr int FolderBoundMs = 10000;

    explicit TFolderLoader(QObject* parent = nullptr);
    // Cancels a running load.
    ~TFolderLoader() override;

    // Every callback runs on the GUI thread, in the order the worker met its cause, and none after
    // Cancel.
    std::function<void(const QString& name)> OnProcessing;
    std::function<void(const QString& folder)> OnAdding;
    std::function<void(uint64_t page, FolderFileList&& files)> OnFiles;
    // A folder that gave no answer in time, or was still held, and was passed over.
    std::function<void(const QString& folder, platform::CallOutcome why)> OnPassedOver;
    // Every folder of the page has been read or passed over.
    std::function<void(uint64_t page)> OnPageRead;
    std::function<void()> OnFinished;

    // Starts reading the jobs; refused (false) while a load runs.
    bool Start(QList<TFolderJob> jobs);
    // Stops the running load; nothing more of it arrives. Never waits: the worker, which may sit in a
    // read on a hung share, stops at its next file on its own.
    void Cancel();
    bool Running() const { return current_ != nullptr; }
    int FolderBound() const { return folderBoundMs_; }
    // Takes effect from the next load.
    void SetFolderBound(int milliseconds) { folderBoundMs_ = milliseconds; }

    // Tests only: runs on the worker before each file is handed over.
    void SetFileHookForTest(std::function<void()> hook) { fileHook_ = std::move(hook); }

private:
    friend struct TFolderLoad;
    void Take(const std::shared_ptr<TFolderLoad>& load);
    void Finish();

    std::shared_ptr<TFolderLoad> current_;
    std::function<void()> fileHook_;
    int folderBoundMs_ = FolderBoundMs;
};
