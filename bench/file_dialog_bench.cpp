// What the file dialog costs the GUI thread when a folder it touches sits on a share that hangs, each
// file-system call there held HoldMs by the hold shim: the start looked at before the dialog is built
// (the GUI thread's loop goes on meanwhile: its longest gap is measured), and the dialog once it is up:
// the operator going into the hung folder, typing its path, and closing the dialog while it lists a
// folder holding a hung mount point. A timed tool, run by hand: build/bench/file_dialog_bench.
#include "FsHold.h"
#include "platform_gui/DialogStart.h"
#include "platform_gui/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int HoldMs = 3000;

QTemporaryDir* folder = nullptr;

QString Path(const QString& name)
{
    return folder->filePath(name);
}

// Runs the event loop until the condition holds or the time is up.
bool Spin(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

std::unique_ptr<platform::TFileDialog> ShownDialog(const QString& start)
{
    platform::FileDialogOptions options;
    options.start = start;
    auto dialog = std::make_unique<platform::TFileDialog>(platform::DialogKind::OpenFile, options);
    dialog->show();
    return dialog;
}

void Type(platform::TFileDialog& dialog, const QString& text, bool enter)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("NameEdit"));
    for (const QChar c : text) {
        name->insert(QString(c));
        Q_EMIT name->textEdited(name->text());
    }
    if (enter)
        dialog.accept();
}

// One step: the part of a path held, what is set up before the hold, and the GUI thread's step timed.
struct Step {
    const char* name;
    const char* heldPart;
    std::function<std::unique_ptr<platform::TFileDialog>()> before;
    std::function<void(std::unique_ptr<platform::TFileDialog>& dialog)> step;
};

void Report(const char* name, qint64 elapsedMs, long guiCalls, const char* note = "")
{
    std::printf("%-44s %7lld ms   GUI-thread calls on the share %3ld %s\n", name,
                static_cast<long long>(elapsedMs), guiCalls, note);
}

// The mended start: the look runs on a worker; the GUI thread's loop keeps turning (its longest gap).
void MeasureStart()
{
    FsHoldSet("/away/share", nullptr, HoldMs, 0);
    FsHoldWatchThisThread();
    QElapsedTimer tick;
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, tick.restart()); });
    beat.start(10);
    tick.start();
    QElapsedTimer clock;
    clock.start();
    const QString opens = platform::CheckedDialogStart(Path("away/share/logo.bmp"));
    const qint64 elapsed = clock.elapsed();
    beat.stop();
    char note[160];
    std::snprintf(note, sizeof note, "(opens in the %s, GUI loop's longest gap %lld ms)",
                  opens.startsWith(Path("away")) ? "start" : "station folder",
                  static_cast<long long>(longestGap));
    Report("start on the hung share, looked at first", elapsed, FsHoldWatchedCalls(), note);
    FsHoldSet(nullptr, nullptr, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    for (const char* name : {"station", "away/share/inner", "mounts/share"})
        QDir().mkpath(Path(name));
    qputenv("SONVELA_APPDIR", QFile::encodeName(Path("station")));
    std::printf("Each call on the share held %d ms.\n", HoldMs);

    MeasureStart();
    const Step steps[] = {
        {"open at a folder that answers", nullptr, [] { return nullptr; },
         [](std::unique_ptr<platform::TFileDialog>& dialog) {
             dialog = ShownDialog(Path("station"));
             dialog.reset();
         }},
        {"go into the hung folder", "/away/share", [] { return ShownDialog(Path("station")); },
         [](std::unique_ptr<platform::TFileDialog>& dialog) { Type(*dialog, Path("away/share"), true); }},
        {"type the hung folder's path", "/away/share", [] { return ShownDialog(Path("station")); },
         [](std::unique_ptr<platform::TFileDialog>& dialog) { Type(*dialog, Path("away/share/in"), false); }},
        {"close after listing a hung mount point", "/mounts/share",
         [] {
             auto dialog = ShownDialog(Path("mounts"));
             // The dialog's worker lists the folder and is held on the mount point.
             Spin([] { return FsHoldHeldNow() > 0; }, HoldMs);
             return dialog;
         },
         [](std::unique_ptr<platform::TFileDialog>& dialog) { dialog.reset(); }},
    };
    for (const Step& step : steps) {
        FsHoldSet(step.heldPart, nullptr, HoldMs, 0);
        std::unique_ptr<platform::TFileDialog> dialog = step.before();
        FsHoldWatchThisThread();
        QElapsedTimer clock;
        clock.start();
        step.step(dialog);
        const qint64 elapsed = clock.elapsed();
        Report(step.name, elapsed, FsHoldWatchedCalls());
        // Every held call goes on before the next step.
        FsHoldSet(nullptr, nullptr, 0, 0);
        dialog.reset();
        Spin([] { return FsHoldHeldNow() == 0; }, HoldMs);
    }
    return 0;
}
