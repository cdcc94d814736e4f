// The skin engine's costs a station feels, for each package of the table below: loading it from its
// bytes to the whole description (decompression, the INI text, every bitmap decoded and the caption
// buttons keyed, the made-up images), painting the skinned frame of a 1280 x 1024 window from that
// description (the four borders as frame bitmaps copied opaque, the caption buttons), and the window's
// shape cut from its transparent borders, which is built again on a resize only. Each reports what its
// peak adds to the memory the process held before it. The table holds the worst package within each
// bound of what a package may declare (SkinBounds.h), and two past the image budget, whose refusal
// alone is measured.
// Run by hand, not by ctest, pinned to one core:
//   cmake --build build --target skin_bench && taskset -c 2 build/bench/skin_bench
// Goals: a package of about 1 MB loads in 20 ms and any package within the engine's bounds in 100 ms
// (on a worker); the frame paints in 2 ms and no step on the GUI thread takes 5 ms; the peak stays
// under 200 MB.
#include "OffscreenMain.h"
#include "WorstSkinPackages.h"
#include "skin/core/FrameLayout.h"
#include "skin/core/SkinDescriptionReader.h"
#include "skin/core/SkinDraw.h"
#include "skin/core/WindowShape.h"
#include "skinbuilder/Bmp24.h"
#include "skinbuilder/SkinFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

namespace {

constexpr QSize Window(1280, 1024);

// The builder's fixture with borders as large as a big skin's, about 1 MB of bitmaps. Its large images
// carry noise of the given bits per channel over their signature colours: 0 leaves the flat colours,
// which compress to almost nothing; 4 is a grain like painted artwork's; 8 does not compress at all.
QByteArray LargePackage(int noiseBits)
{
    using namespace skinbuilder;
    SkinFixture fixture = StandardFixture();
    fixture.Image("top.bmp")->cell = {1280, 48};
    fixture.Image("bottom.bmp")->cell = {1280, 24};
    fixture.Image("left.bmp")->cell = {24, 1024};
    fixture.Image("right.bmp")->cell = {24, 1024};
    const quint32 channel = (1u << noiseBits) - 1;
    const quint32 noise = channel | channel << 8 | channel << 16;
    QRandomGenerator random(51);
    QList<Member> members = fixture.Members();
    for (Member& member : members) {
        const ImageLayout* layout = fixture.Image(member.name);
        if (!layout || layout->Size().width() * layout->Size().height() < 30000)
            continue;
        QImage image = SignatureImage(*layout);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != Magenta)
                    image.setPixel(x, y, image.pixel(x, y) ^ (random.generate() & noise));
        member.bytes = Bmp24(image);
    }
    return SkinPackage(members);
}

// The packages measured, by the benchmarks' argument: the large skin at three grains, then the worst a
// hostile packer can make within the engine's bounds, then two past them.
const std::vector<SkinPackageCase>& Packages()
{
    static const std::vector<SkinPackageCase> packages = [] {
        std::vector<SkinPackageCase> all{
            {"large skin, flat colours", [] { return LargePackage(0); }},
            {"large skin, grain of 4 bits", [] { return LargePackage(4); }},
            {"large skin, grain of 8 bits", [] { return LargePackage(8); }},
        };
        for (const std::vector<SkinPackageCase>& more : {WorstSkinPackages(), RefusedSkinPackages()})
            all.insert(all.end(), more.begin(), more.end());
        return all;
    }();
    return packages;
}
const int PackageCount = int(Packages().size());

const QByteArray& Package(int index)
{
    static std::map<int, QByteArray> packages;
    auto known = packages.find(index);
    if (known == packages.end())
        known = packages.emplace(index, Packages()[index].make()).first;
    return known->second;
}

const TSkinDescription& Description(int index)
{
    static std::map<int, TSkinDescription> descriptions;
    auto known = descriptions.find(index);
    if (known == descriptions.end())
        known = descriptions.emplace(index, *LoadSkinDescription(Package(index)).description).first;
    return known->second;
}

// A line of /proc/self/status in MB: VmRSS (held now) or VmHWM (the peak since the last reset).
double StatusMegabytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// What a benchmark's loop adds at its peak to what the process held before it (the packages and
// descriptions the benchmarks keep).
class PeakMemory {
public:
    PeakMemory()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        held_ = StatusMegabytes("VmRSS:");
    }
    double Added() const { return StatusMegabytes("VmHWM:") - held_; }

private:
    double held_ = 0;
};

void Name(benchmark::State& state)
{
    state.SetLabel(Packages()[state.range(0)].name);
}

// A refused package has nothing to paint or shape.
bool Refused(benchmark::State& state)
{
    if (!Packages()[state.range(0)].refused)
        return false;
    state.SkipWithError("refused");
    return true;
}

// One border over its rectangle of the window: cell 1 (active), stacked for Top and Bottom.
void PaintBorder(QPainter& painter, const TDataSkinBorder& border, const QRect& rect, bool stacked)
{
    if (!border.Image.isNull() && !rect.isEmpty())
        painter.drawImage(rect.topLeft(), SkinFrameBitmap(rect.size(), border.Image, border.Edges(), stacked,
                                                          border.Tile != 1, border.Frames, 1));
}

void LoadPackage(benchmark::State& state)
{
    const QByteArray& package = Package(int(state.range(0)));
    const PeakMemory peak;
    for (auto _ : state) {
        TSkinLoadResult result = LoadSkinDescription(package);
        if (result.description.has_value() == Packages()[state.range(0)].refused)
            state.SkipWithError(result.description ? "loaded past a bound"
                                                   : result.message.toStdString().c_str());
        benchmark::DoNotOptimize(result);
    }
    Name(state);
    state.counters["peak_added_mb"] = peak.Added();
    state.counters["package_bytes"] = double(package.size());
    state.counters["decoded_bytes"] = double(qFromLittleEndian<quint32>(package.constData()));
}
BENCHMARK(LoadPackage)
    ->DenseRange(0, PackageCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The frame as the window skinner paints it: the borders, then the caption buttons laid out for an
// active window with every box.
void PaintWindowFrame(benchmark::State& state)
{
    if (Refused(state))
        return;
    const TSkinDescription& d = Description(int(state.range(0)));
    const FrameMetrics frame = ComputeFrameMetrics(d.Left, d.Top, d.Right, d.Bottom, bkSizable);
    const int w = Window.width();
    const int h = Window.height();
    const CaptionLayout caption =
        PlaceCaption(d.SysButtons, d.Title, CaptionState(), w, frame.Caption, QSize(200, 16), false, false);
    QImage window(Window, QImage::Format_ARGB32_Premultiplied);
    const PeakMemory peak;
    for (auto _ : state) {
        QPainter painter(&window);
        PaintBorder(painter, d.Left, QRect(0, 0, frame.Left, h), false);
        PaintBorder(painter, d.Right, QRect(w - frame.Right, 0, frame.Right, h), false);
        PaintBorder(painter, d.Bottom,
                    QRect(frame.Left, h - frame.Bottom, w - frame.Left - frame.Right, frame.Bottom), true);
        PaintBorder(painter, d.Top, QRect(frame.Left, 0, w - frame.Left - frame.Right, frame.Caption), true);
        for (std::size_t i = 0; i < d.SysButtons.size(); ++i)
            DrawSkinCell(painter, caption.Buttons[i], d.SysButtons[i].Image, false, d.SysButtons[i].Frames,
                         1);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    Name(state);
    state.counters["peak_added_mb"] = peak.Added();
}
BENCHMARK(PaintWindowFrame)
    ->DenseRange(0, PackageCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The window's shape, or its refusal: the transparent borders cut from their images, joined with the
// inside of the frame and the opaque ones.
void WindowRegion(benchmark::State& state)
{
    if (Refused(state))
        return;
    const TSkinDescription& d = Description(int(state.range(0)));
    const FrameMetrics frame = ComputeFrameMetrics(d.Left, d.Top, d.Right, d.Bottom, bkSizable);
    const PeakMemory peak;
    for (auto _ : state) {
        std::optional<QRegion> region = WindowShape(d, frame, Window, bkSizable);
        benchmark::DoNotOptimize(region);
    }
    Name(state);
    state.counters["peak_added_mb"] = peak.Added();
    state.counters["rects"] = [&] {
        const std::optional<QRegion> region = WindowShape(d, frame, Window, bkSizable);
        return region ? double(region->rectCount()) : -1.0;
    }();
}
BENCHMARK(WindowRegion)
    ->DenseRange(0, PackageCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreen<QGuiApplication>(argc, argv);
}
