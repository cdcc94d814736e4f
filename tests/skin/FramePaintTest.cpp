// A skinned window's frame as it is painted on screen: its border bitmaps built once per size, cell and
// skin, left alone by the repaints of the window's children, and the same pixels as the borders
// stretched afresh.
#include "SkinKit.h"
#include "skin/WindowSkinner.h"
#include "skin/core/SkinDraw.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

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
