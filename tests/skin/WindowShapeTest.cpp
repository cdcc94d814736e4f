// The window's shape from its skin's borders: whole without transparent borders, cut along the magenta
// of transparent ones, and refused (the plain rectangle) when it would take too many rectangles.
#include "skin/core/WindowShape.h"
#include "skinbuilder/HostileSkins.h"

#include <gtest/gtest.h>

namespace {

// A border cell of the size with its top-left pixel magenta.
QImage CutCorner(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(40, 50, 60));
    image.setPixel(0, 0, skinbuilder::Magenta);
    return image;
}

} // namespace

TEST(WindowShape, FollowsTransparentBordersWithinItsBound)
{
    enum class Shape { Whole, CornerCut, Refused };
    struct Case {
        const char* what;
        QImage border;
        int trans;
        TBorderKind kind;
        Shape expected;
    };
    const QSize window(300, 250);
    const Case cases[] = {
        {"opaque stripes", skinbuilder::ShiftedStripes({8, 200}), 0, bkSizable, Shape::Whole},
        {"a frameless window", CutCorner({8, 40}), 1, bkNone, Shape::Whole},
        {"a cut corner", CutCorner({8, 40}), 1, bkSizable, Shape::CornerCut},
        {"stripes of a border within its width", skinbuilder::ShiftedStripes({64, 200}), 1, bkSizable,
         Shape::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSkinDescription skin;
        for (TDataSkinBorder* border : {&skin.Left, &skin.Top, &skin.Right, &skin.Bottom}) {
            border->Image = c.border;
            border->Trans = c.trans;
        }
        const FrameMetrics frame = ComputeFrameMetrics(skin.Left, skin.Top, skin.Right, skin.Bottom, c.kind);
        const std::optional<QRegion> shape = WindowShape(skin, frame, window, c.kind);
        switch (c.expected) {
        case Shape::Whole:
            EXPECT_EQ(shape, QRegion(0, 0, window.width(), window.height()));
            break;
        case Shape::CornerCut:
            ASSERT_TRUE(shape.has_value());
            EXPECT_FALSE(shape->contains(QPoint(0, 0)));
            EXPECT_TRUE(shape->contains(QPoint(1, 0)));
            EXPECT_TRUE(shape->contains(QPoint(150, 100)));
            EXPECT_LE(shape->rectCount(), MaxShapeRects);
            break;
        case Shape::Refused:
            EXPECT_FALSE(shape.has_value());
            break;
        }
    }
}
