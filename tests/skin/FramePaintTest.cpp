// A skinned window's frame as it is painted on screen: its border bitmaps built once per size, cell and
// skin, left alone by the repaints of the window's children, the same pixels as the borders stretched
// afresh, and copied one dirty rectangle at a time.
#include "SkinKit.h"
#include "skin/WindowSkinner.h"
#include "skin/core/SkinDraw.h"

#include <QLabel>
#include <QPaintEngine>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every border without Trans, so the window has no mask and a grab shows every frame pixel.
skinbuilder::SkinFixture OpaqueFixture()
{
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    for (const char* key : {"LeftTrans", "RightTrans", "TopTrans", "BottomTrans"})
        fixture.SetKey("Personality", key, "0");
    return fixture;
}

struct LabelledWindow : PlainWindow {
    LabelledWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }
    QLabel* label = new QLabel(QStringLiteral("Now playing"));
};

// The border bitmap as a paint without kept bitmaps made it, in the grab's format.
QImage Fresh(const TDataSkinBorder& border, const QRect& rect, bool stacked, int cell, QImage::Format format)
{
    return SkinFrameBitmap(rect.size(), border.Image, border.Edges(), stacked, border.Tile != 1,
                           border.Frames, cell)
        .convertToFormat(format);
}

// A paint device that keeps each image drawn on it, with the count of rectangles of the clip in force
// then (0 unclipped), and draws nothing.
class ImageCopies : public QPaintDevice {
public:
    struct Copy {
        QRect Target;
        QSize Image;
        int ClipRects = 0;
    };

    explicit ImageCopies(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Copy>& Copies() const { return engine_.copies; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF& target, const QImage& image, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
            const QPainter* on = painter();
            copies.push_back({target.toRect(), image.size(),
                              on->hasClipping() ? static_cast<int>(on->clipRegion().rectCount()) : 0});
        }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        Type type() const override { return User; }

        std::vector<Copy> copies;
    };

    QSize size_;
    mutable Engine engine_;
};

// A skinned window with a child, and another window to take the activation from it.
class FramePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        other.show();
        kit.ShowSkinned(window, OpaqueFixture());
        skinner = SkinKit::SkinnerOf(&window);
    }

    SkinKit kit;
    LabelledWindow window;
    PlainWindow other;
    TWndSkinForm* skinner = nullptr;
};

} // namespace

TEST_F(FramePaint, BordersAreBuiltOncePerSizeCellAndSkinAndChildrenRepaintWithoutTheFrame)
{
    ASSERT_NE(skinner, nullptr);
    window.repaint();

    struct Step {
        const char* what;
        std::function<void()> run;
        bool framePainted;
        bool built;
    };
    const Step steps[] = {
        {"a child repaints", [&] { window.label->repaint(); }, false, false},
        {"the frame repaints", [&] { window.repaint(); }, true, false},
        {"the window grows",
         [&] {
             window.resize(window.width() + 30, window.height() + 10);
             window.repaint();
         },
         true, true},
        {"the window goes inactive",
         [&] {
             SkinKit::ShowActive(&other);
             window.repaint();
         },
         true, true},
        {"the window is active again",
         [&] {
             SkinKit::ShowActive(&window);
             window.repaint();
         },
         true, false},
        {"the skin changes",
         [&] {
             kit.Load(kit.Write(OpaqueFixture(), "again.skn"));
             window.repaint();
         },
         true, true},
        {"a child repaints under the new skin", [&] { window.label->repaint(); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int uses = skinner->FrameImages().Uses();
        const int builds = skinner->FrameImages().Builds();
        step.run();
        EXPECT_EQ(skinner->FrameImages().Uses() > uses, step.framePainted);
        EXPECT_EQ(skinner->FrameImages().Builds() > builds, step.built);
    }
}

TEST_F(FramePaint, KeptBordersPaintTheSamePixelsAsBordersBuiltAfresh)
{
    ASSERT_NE(skinner, nullptr);
    const TSkinDescription& skin = kit.data->Description();
    const FrameMetrics frame = skinner->Frame();

    const QImage first = window.grab().toImage();
    const int builds = skinner->FrameImages().Builds();
    SkinKit::ShowActive(&other);
    window.grab();
    SkinKit::ShowActive(&window);
    const QImage kept = window.grab().toImage();
    EXPECT_EQ(skinner->FrameImages().Builds(), builds + 4); // each border's second cell, once
    EXPECT_EQ(kept, first);

    const int w = window.width();
    const int h = window.height();
    struct Border {
        const char* name;
        const TDataSkinBorder& border;
        QRect rect;
        bool stacked;
    };
    const Border borders[] = {
        {"left", skin.Left, QRect(0, 0, frame.Left, h), false},
        {"right", skin.Right, QRect(w - frame.Right, 0, frame.Right, h), false},
        {"bottom", skin.Bottom,
         QRect(frame.Left, h - frame.Bottom, w - frame.Left - frame.Right, frame.Bottom), true},
    };
    for (const Border& border : borders) {
        SCOPED_TRACE(border.name);
        EXPECT_EQ(kept.copy(border.rect),
                  Fresh(border.border, border.rect, border.stacked, 1, kept.format()));
    }
}

// A repaint of the whole frame paints under a clip of several rectangles, the ring around the client
// area. Qt blends an image under such a clip span by span on its thread pool, which made a wide border
// cost more than the window's own paint: each border is copied one dirty rectangle at a time, unclipped,
// and the copies cover the ring exactly.
TEST_F(FramePaint, BordersAreCopiedOneDirtyRectangleAtATimeEachClippedToItself)
{
    ASSERT_NE(skinner, nullptr);
    const FrameMetrics frame = skinner->Frame();
    const int w = window.width();
    const int h = window.height();
    const QRegion ring = QRegion(window.rect()).subtracted(window.rect().marginsRemoved(frame.Margins()));
    const QSize borders[] = {{frame.Left, h},
                             {frame.Right, h},
                             {w - frame.Left - frame.Right, frame.Bottom},
                             {w - frame.Left - frame.Right, frame.Caption}};

    ImageCopies device(window.size());
    {
        QPainter painter(&device);
        painter.setClipRegion(ring);
        skinner->PaintFrame(painter);
    }
    QRegion covered;
    int copies = 0;
    for (const ImageCopies::Copy& copy : device.Copies()) {
        if (std::find(std::begin(borders), std::end(borders), copy.Image) == std::end(borders))
            continue; // a caption button or the title's strip
        ++copies;
        EXPECT_EQ(copy.ClipRects, 1) << copy.Target.x() << "," << copy.Target.y() << " "
                                     << copy.Target.width() << "x" << copy.Target.height();
        covered += copy.Target;
    }
    EXPECT_GE(copies, 4);
    EXPECT_EQ(covered, ring);
}
