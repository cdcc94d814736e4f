// What loading a large skin package costs the GUI thread, for each package of the table below, with four
// skinned windows shown. "Whole load" reads and decodes the package on the calling thread: what a load
// held the GUI thread for when it ran there. "Load skin" is a SkinFile write as the program makes it
// over another skin in use, timed until every window wears the new skin; "At start-up" is the same write
// with the windows shown plain and skinning switched on, as the station starts with a saved skin. A
// 1-ms timer ticks on the GUI thread meanwhile, and gui_worst_ms is the longest gap between two ticks
// (the GUI thread's worst step while the package loads: the apply, the manager's action and each
// window's framing and first paint included); faults_in_it counts the page faults taken in that step,
// where a machine slow at them pays for first touches of memory (a window's backing store at its new
// size) rather than for the skin's work.
// Run by hand, not by ctest, pinned to one core:
//   cmake --build build --target skin_load_bench && taskset -c 2 build/bench/skin_load_bench
// Goal: no GUI-thread step over 5 ms however long the worker takes.
#include "OffscreenMain.h"
#include "SkinRead.h"
#include "WorstSkinPackages.h"
#include "skin/SkinData.h"
#include "skin/SkinFileRead.h"
#include "skin/SkinManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// The fixture, then the worst packages within the engine's bounds.
const std::vector<SkinPackageCase>& Packages()
{
    static const std::vector<SkinPackageCase> packages = [] {
        std::vector<SkinPackageCase> all{
            {"the test fixture", [] { return skinbuilder::StandardFixture().Package(); }}};
        for (const SkinPackageCase& worst : WorstSkinPackages())
            all.push_back(worst);
        return all;
    }();
    return packages;
}

long Faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

class Station {
public:
    Station()
    {
        TSkinManage::SetActionDelay(0);
        data_ = std::make_unique<TSkinData>();
        data_->finishLoading();
        for (int i = 0; i < 4; ++i) {
            auto window = std::make_unique<QWidget>();
            window->resize(600, 400);
            window->show();
            windows_.push_back(std::move(window));
        }
        windows_.front()->activateWindow();
        plain_ = Write("plain.skn", skinbuilder::StandardFixture().Package());
        Load(plain_);
    }
    ~Station()
    {
        windows_.clear();
        data_.reset();
        delete SkinManager;
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::exit(2);
        return path;
    }

    // The GUI thread's longest gap between two ticks of its 1-ms timer, and the page faults taken in it
    // (first touches of memory, such as a window's backing store at its new size).
    struct Gap {
        double ms = 0;
        long faults = 0;
    };
    static bool Longer(const Gap& a, const Gap& b) { return a.ms < b.ms; }

    // The SkinFile write as "Load skin" makes it, until the windows have taken the skin and painted it.
    Gap Load(const QString& path)
    {
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        long faultsThen = Faults();
        Gap worst;
        const auto tickAt = [&](qint64 now) {
            const long faults = Faults();
            if (double(now - last) / 1e6 > worst.ms)
                worst = {double(now - last) / 1e6, faults - faultsThen};
            last = now;
            faultsThen = faults;
        };
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] { tickAt(clock.nsecsElapsed()); });
        tick.start(1);
        const QMetaObject::Connection reskinned =
            QObject::connect(data_.get(), &TSkinData::OnSkinChanged, &loop, [&] {
                // The last window's paint comes after: ticks go on a while so its gap is counted.
                QTimer::singleShot(50, &loop, &QEventLoop::quit);
            });
        data_->SetSkinFile(path, [&](const TSkinFileOutcome& outcome) {
            if (outcome.status != SkinFileStatus::Loaded)
                std::exit(3);
        });
        if (!data_->Active())
            data_->SetActive(true);
        tickAt(clock.nsecsElapsed()); // the write itself
        loop.exec();
        QObject::disconnect(reskinned);
        tickAt(clock.nsecsElapsed());
        return worst;
    }

    const QString& Plain() const { return plain_; }

    // As at a start: the windows plain and no skin read, skinning switched on for the one to come.
    void Unskin()
    {
        data_->SetActive(false);
        SkinManager->RunPendingAction();
        data_->SetSkinFile(dir_.filePath("none.skn"));
        WaitForSkinRead(*data_);
        data_->SetActive(true);
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TSkinData> data_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    QString plain_;
};

void BM_WholeLoad(benchmark::State& state)
{
    const SkinPackageCase& entry = Packages()[state.range(0)];
    QTemporaryDir dir;
    const QString path = dir.filePath("package.skn");
    QFile file(path);
    const QByteArray bytes = entry.make();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(2);
    file.close();
    state.SetLabel(entry.name);
    for (auto _ : state) {
        TSkinFileRead read = ReadSkinFile(path);
        if (read.status != SkinFileStatus::Loaded)
            std::exit(3);
        benchmark::DoNotOptimize(read);
    }
}

// Each load starts from another skin in use ("Load skin") or from plain windows with no skin read (a
// start).
void LoadInStation(benchmark::State& state, bool atStartUp)
{
    const SkinPackageCase& entry = Packages()[state.range(0)];
    Station station;
    const QString path = station.Write("package.skn", entry.make());
    state.SetLabel(entry.name);
    Station::Gap worst;
    for (auto _ : state) {
        state.PauseTiming();
        if (atStartUp)
            station.Unskin();
        else
            station.Load(station.Plain());
        state.ResumeTiming();
        worst = std::max(worst, station.Load(path), Station::Longer);
    }
    state.counters["gui_worst_ms"] = worst.ms;
    state.counters["faults_in_it"] = double(worst.faults);
}

void BM_LoadSkin(benchmark::State& state)
{
    LoadInStation(state, false);
}

void BM_AtStartUp(benchmark::State& state)
{
    LoadInStation(state, true);
}

void Arguments(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < static_cast<int>(Packages().size()); ++i)
        benchmark->Arg(i);
    benchmark->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WholeLoad)->Apply(Arguments);
BENCHMARK(BM_LoadSkin)->Apply(Arguments)->Iterations(5);
BENCHMARK(BM_AtStartUp)->Apply(Arguments)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreen<QApplication>(argc, argv);
}
