// The cost of the skin on the station's painting, on the running station's own shown windows, each
// benchmark unskinned (last argument 0), with the package the build stages (1) and with that package's
// borders 32 pixels wide, as realistic packages have them (2); compare each skinned line with the
// unskinned one: the skinned time over the unskinned one.
// - a repaint of each shown window (channel 1 with a queue, the settings window, the folders window,
//   the windows bar) through its backing store, as an expose or the window's own update makes it;
// - one step of channel 1's scrolling title, which repaints it every 50 ms while the station plays;
// - the settings window's pages, and the folders window with a page of 1,000 files whole and scrolled
//   by 100 rows, painted into a picture.
// The station runs in a temporary program folder with ALSA's null output; the benchmarks run once its
// first showing is done, then it exits without its question. Offscreen unless QT_QPA_PLATFORM says
// otherwise (DISPLAY=:N QT_QPA_PLATFORM=xcb measures on an X server). Run by hand, not by ctest:
//   cmake --build build --target skin_paint_bench && build/bench/skin_paint_bench
#include "SkinRead.h"
#include "WavWriter.h"
#include "WorstSkinPackages.h"
#include "audioinfo/OFileData.h"
#include "controls/NKScrollLabel.h"
#include "foundation/General.h"
#include "library/Folders.h"
#include "library/TabFolder.h"
#include "playout/Channel1.h"
#include "shell/ExitRoad.h"
#include "shell/Main.h"
#include "shell/ProgramMain.h"
#include "shell/Station.h"
#include "shell/StationHooks.h"
#include "shell/Trace.h"
#include "shell/WindowsBar.h"
#include "skin/SkinData.h"
#include "skin/SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr int PageFiles = 1000;
constexpr int ScrollRows = 100;
constexpr int QueueFiles = 20;
constexpr int WideBorder = 32;

// What the windows wear: the last argument of each benchmark.
enum TLook { Plain, Staged, WideBorders };
constexpr std::array<const char*, 3> LookNames{"plain", "staged skin", "32-px borders"};
constexpr std::array<const char*, 3> PackageFiles{"", "skins/Sonvela.skn", "skins/WideBorders.skn"};

// One second of silence at 8 kHz, 8 bits, mono, for each name.
void WriteSilence(const QString& path, int seconds)
{
    if (!testing_support::WriteWav(path, {8000, 1, 8}, 8000 * seconds, [](int64_t, int) { return 0.0; }))
        std::exit(1);
}

// The running station's windows, with a queue in channel 1 and a page of files in the folders window,
// and the station's skin component holding the staged package. Nothing plays: the process's time is
// the painting's alone.
struct Station {
    Station()
    {
        for (int i = 0; i < QueueFiles; ++i) {
            const QString path =
                QDir(AppDir).filePath(QStringLiteral("entry %1.wav").arg(i, 2, 10, QLatin1Char('0')));
            WriteSilence(path, 60);
            if (FChannel1->AddItem(path, 1) < 0)
                std::exit(1);
        }
        auto* page = new TTabFolder(0, FFolders->PC, QStringLiteral("Music"));
        for (int i = 0; i < PageFiles; ++i) {
            const QString path =
                QDir(AppDir).filePath(QStringLiteral("song %1.wav").arg(i, 4, 10, QLatin1Char('0')));
            WriteSilence(path, 1);
            page->AddFileData(TOFileData::Create(path, false));
        }
        list = page->List();
        for (QWidget* window : Shown())
            window->show();
        data = FMain->SkD;
        Read(Staged);
        SkinManager->MarkActivated();
        QApplication::processEvents();
    }
    static std::array<QWidget*, 4> Shown() { return {FChannel1, FMain, FFolders, FWindowsBar}; }
    // The windows bar keeps its own look (its Tag says so); the others wear the skin's frame.
    static std::array<QWidget*, 3> Framed() { return {FChannel1, FMain, FFolders}; }
    void Read(TLook look)
    {
        data->SetSkinFile(QDir(AppDir).filePath(QLatin1String(PackageFiles[look])));
        WaitForSkinRead(*data);
        read = look;
    }
    // The windows in the look, skinned with its package or unskinned.
    void Wear(benchmark::State& state, int argument)
    {
        const auto look = static_cast<TLook>(state.range(argument));
        if (look != Plain && look != read) {
            Skin(false);
            Read(look);
        }
        Skin(look != Plain);
        state.SetLabel(LookNames[look]);
    }
    void Skin(bool on)
    {
        SkinManager->SetCurrent(data);
        SkinManager->PostAction(on ? saActivate : saDeactivate, 0);
        SkinManager->RunPendingAction();
        if (on)
            for (QWidget* window : Framed())
                SkinManager->SkinWindow(window);
        // The windows' controls are found from the event queue.
        QApplication::processEvents();
        for (QWidget* window : Framed())
            if ((SkinManager->FindSkinner(window) != nullptr) != on)
                std::exit(3);
    }

    TSkinData* data = nullptr;
    TLook read = Plain;
    TFolderListView* list = nullptr;
};

// Made by the first benchmark, while the station runs.
std::unique_ptr<Station> made;

Station& TheStation()
{
    if (!made)
        made = std::make_unique<Station>();
    return *made;
}

void Paint(QWidget& window, QImage& target)
{
    target.fill(Qt::black);
    window.render(&target);
    benchmark::DoNotOptimize(target.constBits());
}

void BM_RepaintShownWindow(benchmark::State& state)
{
    Station& station = TheStation();
    station.Wear(state, 1);
    QWidget* window = Station::Shown()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(QLatin1String(window->metaObject()->className()), LookNames[state.range(1)])
                       .toStdString());
    for (auto _ : state)
        window->repaint();
}
BENCHMARK(BM_RepaintShownWindow)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

void BM_Channel1TitleStep(benchmark::State& state)
{
    Station& station = TheStation();
    station.Wear(state, 0);
    for (auto _ : state)
        FChannel1->LInfo->Tick();
}
BENCHMARK(BM_Channel1TitleStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_PaintSettingsWindowPages(benchmark::State& state)
{
    Station& station = TheStation();
    station.Wear(state, 0);
    QImage target(FMain->size(), QImage::Format_ARGB32_Premultiplied);
    auto* pages = FMain->PCMain;
    for (auto _ : state)
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            Paint(*FMain, target);
        }
    pages->setCurrentIndex(0);
}
BENCHMARK(BM_PaintSettingsWindowPages)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PaintFoldersWindow(benchmark::State& state)
{
    Station& station = TheStation();
    station.Wear(state, 0);
    QImage target(FFolders->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        Paint(*FFolders, target);
}
BENCHMARK(BM_PaintFoldersWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ScrollFolderPage100Rows(benchmark::State& state)
{
    Station& station = TheStation();
    station.Wear(state, 0);
    QImage target(FFolders->size(), QImage::Format_ARGB32_Premultiplied);
    QAbstractItemModel* model = station.list->model();
    int row = 0;
    for (auto _ : state) {
        row = (row + ScrollRows) % model->rowCount();
        station.list->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
        Paint(*FFolders, target);
    }
}
BENCHMARK(BM_ScrollFolderPage100Rows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The station's program folder, its home too: nothing of the machine's own is read or written.
bool PrepareProgramFolder(const QTemporaryDir& dir)
{
    const QString path = dir.path() + u'/';
    qputenv(platform::AppDirVariable, QFile::encodeName(path));
    qputenv("HOME", QFile::encodeName(path));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path + "config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path + "data"));
    qputenv("SONVELA_ALSA_PCMS", "null");
    QFile nologin(path + "nologin.txt");
    QFile staged(SONVELA_SKIN_PACKAGE);
    if (!dir.isValid() || !nologin.open(QIODevice::WriteOnly) || !QDir(path).mkpath("skins") ||
        !staged.open(QIODevice::ReadOnly))
        return false;
    const QByteArray package = staged.readAll();
    const QByteArray wide = WideBordersPackage(package, WideBorder);
    QFile stagedCopy(path + PackageFiles[Staged]);
    QFile wideCopy(path + PackageFiles[WideBorders]);
    return !wide.isEmpty() && stagedCopy.open(QIODevice::WriteOnly) && stagedCopy.write(package) >= 0 &&
           wideCopy.open(QIODevice::WriteOnly) && wideCopy.write(wide) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    if (!PrepareProgramFolder(dir))
        return 1;
    benchmark::Initialize(&argc, argv);
    return ProgramMain(argc, argv, [] {
        Hooks().CountInstances = [] { return 1; };
        SetTraceListener([](const QString& marker) {
            if (marker != QLatin1String("S11"))
                return;
            QTimer::singleShot(0, [] {
                benchmark::RunSpecifiedBenchmarks();
                made.reset();
                ExitWithoutQuestion();
            });
        });
        return RunStation();
    });
}
