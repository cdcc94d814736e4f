/*
 * Checks how menu item viewers measure, paint, describe themselves and answer the mouse.
 * MeasuredMenu builds a root item from captions, opens it in a TestHost and looks up each item's
 * viewer. Widths and heights are predicted from a RecordingCanvas whose characters are each
 * CharWidth wide, so expected rectangles can be worked out by hand; one test opens with the view's
 * own canvas instead. Pixel checks grab the host and read points relative to a viewer's BoundsRect
 * through At, so every test calls Open before Viewer or Image.
 */
#include "Drawing.h"
#include "MenuTestKit.h"
#include "RecordingCanvas.h"
#include "menus/PMImageList.h"
#include "menus/PMItemViewer.h"
#include "menus/PMPlatform.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each character measures 7 pixels under the recording canvas, so a caption's text width is its
// character count times 7.
constexpr int CharWidth = 7;

// A menu of entries made by the caller, measured with fixed metrics: 13 pixels high, no leading.
struct MeasuredMenu {
    QWidget owner;
    // Given owner as parent, as is every item Add creates; nothing here deletes them by hand.
    TPMRootItem* root = new TPMRootItem(&owner);
    // Created only by Open, so Viewer and Image dereference it and must not be called before Open.
    std::unique_ptr<TestHost> host;

    // The item type defaults to a plain entry; separators and submenu entries are made by naming
    // their type, and entries are appended in call order, so rows stack in that order.
    template <typename Item = TPMItem> Item* Add(const QString& caption)
    {
        auto* item = new Item(&owner);
        item->SetCaption(caption);
        root->AppendItem(item);
        return item;
    }
    TPMView* Open(bool fixedMetrics = true)
    {
        host = std::make_unique<TestHost>(root);
        // The canvas factory is installed before host->Open so the first measurement already uses
        // fixed metrics; passing false keeps the view's own canvas.
        if (fixedMetrics)
            host->view->MeasureCanvas = [] { return std::make_unique<RecordingCanvas>(CharWidth, 13); };
        host->Open();
        return host->view;
    }
    TPMItemViewer* Viewer(const TPMCustomItem* item) const { return ViewerOf(host->view, item); }
    QImage Image() const { return host->grab().toImage(); }
};

TColor At(const QImage& image, const TPMItemViewer* viewer, int x, int y)
{
    // Shifts a viewer-relative point by the viewer's top-left corner before sampling the grabbed
    // image.
    return Probe(image, viewer->BoundsRect.Left + x, viewer->BoundsRect.Top + y);
}

} // namespace

TEST(ItemViewer, MeasuresEntriesAndSeparators)
{
    MeasuredMenu menu;
    TPMItem* insert = menu.Add("Insert Directory");
    TPMItem* shortCut = menu.Add("&New\tCtrl+N");
    TPMSeparatorItem* separator = menu.Add<TPMSeparatorItem>("");
    TPMItem* last = menu.Add("Go");
    menu.Open();
    // 16 characters of "Insert Directory" give 112, plus 17 + 6 + 17, for 152 pixels.
    const int entryWidth = 16 * CharWidth + 17 + 6 + 17;
    EXPECT_EQ(menu.Viewer(insert)->BoundsRect, Rect(0, 0, entryWidth, 17));
    // "&New" measures without its marker; the shortcut adds its width and the height less 6.
    const int shortCutWidth = 3 * CharWidth + 17 + 6 + 17 + 6 * CharWidth + 17 - 6;
    ASSERT_LT(shortCutWidth, entryWidth);
    EXPECT_EQ(menu.Viewer(shortCut)->BoundsRect, Rect(0, 17, entryWidth, 34)); // the wider width
    // Rows stack without gaps: 0-17, 17-34, then a separator only 9 pixels high, so the next entry
    // starts at 43.
    EXPECT_EQ(menu.Viewer(separator)->BoundsRect, Rect(0, 34, entryWidth, 43));
    EXPECT_EQ(menu.Viewer(last)->BoundsRect.Top, 43);

    // An image list widens the column and may raise the entry.
    TCustomImageList images(20, 24, &menu.owner);
    last->SetImages(&images);
    // The 24-pixel image height plus 3 gives 27, taller than the text row.
    EXPECT_EQ(menu.Viewer(last)->BoundsRect.Height(), 27);
    RecordingCanvas canvas(CharWidth, 13);
    int width = 0;
    int height = 0;
    // Measured again on a fresh canvas to read the preferred width before any layout stretches it.
    menu.Viewer(last)->MeasureItem(canvas, width, height);
    // Here the column is 23 * 27 / 27 = 23, so the total is 14 + 23 + 6 + 27 = 70.
    EXPECT_EQ(width, 2 * CharWidth + 23 + 6 + 27); // column: (20 + 3) * 27 / (24 + 3)
}

TEST(ItemViewer, SeparatorLineIsEtchedAcrossTheMiddle)
{
    MeasuredMenu menu;
    menu.Add("Alpha beta gamma");
    TPMSeparatorItem* separator = menu.Add<TPMSeparatorItem>("");
    menu.Add("Delta");
    TPMView* view = menu.Open();
    const QImage image = menu.Image();
    const TPMItemViewer* viewer = menu.Viewer(separator);
    const int right = viewer->BoundsRect.Width();
    // The shadow row lies at y = 3 and the highlight row just below it, both starting 12 pixels in
    // from the left.
    EXPECT_EQ(At(image, viewer, 12, 3), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(image, viewer, 12, 4), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(image, viewer, right - 13, 4), ColorToRGB(clBtnHighlight));
    // Just outside both ends, and one row above and below the pair, the menu colour shows, so the
    // line is exactly two rows high and inset 12 pixels on each side.
    for (const TPoint p : {TPoint{11, 3}, TPoint{right - 12, 3}, TPoint{20, 2}, TPoint{20, 5}})
        EXPECT_EQ(At(image, viewer, p.X, p.Y), ColorToRGB(clMenu)) << p.X << "," << p.Y;
    separator->SetBlank(true);
    // A repaint is forced so the next grab reflects the blank state rather than the old line.
    view->Window()->repaint();
    EXPECT_EQ(At(menu.Image(), viewer, 20, 3), ColorToRGB(clMenu));
}

TEST(ItemViewer, HighlightCheckSquareAndEmbossInPixels)
{
    MeasuredMenu menu;
    TPMItem* plain = menu.Add("Plain");
    TPMItem* checked = menu.Add("Checked");
    TPMItem* disabled = menu.Add("Disabled");
    auto* submenu = menu.Add<TestSubmenuItem>("More");
    checked->SetChecked(true);
    disabled->SetEnabled(false);
    // Opened with the view's own canvas, so positions are derived from the measured rectangles,
    // not fixed numbers.
    TPMView* view = menu.Open(false);
    const int column = menu.Viewer(plain)->BoundsRect.Height(); // the square is as wide as the entry is high
    const TColor highlight = ColorToRGB(clHighlight);

    QImage image = menu.Image();
    // Not selected: the checked square is sunken and dithered.
    const TPMItemViewer* checkedViewer = menu.Viewer(checked);
    // Shadow at the top-left corner and highlight at the bottom-right corner make the square look
    // sunken.
    EXPECT_EQ(At(image, checkedViewer, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(image, checkedViewer, column - 1, column - 1), ColorToRGB(clBtnHighlight));
    // Horizontal neighbours differ while diagonal ones match: a checkerboard dither.
    EXPECT_NE(At(image, checkedViewer, 2, 2), At(image, checkedViewer, 3, 2));
    EXPECT_EQ(At(image, checkedViewer, 2, 2), At(image, checkedViewer, 3, 3));

    // Disabled on a button-face menu: the highlight copy one pixel right of and below the shadow.
    const TPMItemViewer* disabledViewer = menu.Viewer(disabled);
    // Splits the caption's pixels into a shadow-only image and a highlight-only image, painting
    // every other pixel the menu colour, so their ink bounds can be compared.
    QImage caption = image.copy(disabledViewer->BoundsRect.ToQRect());
    QImage shadowInk = caption;
    QImage highlightInk = caption;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x) {
            const TColor pixel = Probe(caption, x, y);
            if (pixel != ColorToRGB(clBtnShadow))
                shadowInk.setPixel(x, y, ToQColor(clMenu).rgb());
            if (pixel != ColorToRGB(clBtnHighlight))
                highlightInk.setPixel(x, y, ToQColor(clMenu).rgb());
        }
    const QRect shadowBounds = InkBounds(shadowInk, clMenu);
    const QRect highlightBounds = InkBounds(highlightInk, clMenu);
    ASSERT_FALSE(shadowBounds.isNull());
    // The highlight copy's bottom-right corner is offset by exactly one pixel right and down from
    // the shadow copy's.
    EXPECT_EQ(highlightBounds.bottomRight(), shadowBounds.bottomRight() + QPoint(1, 1));

    // Selected: the highlight from 0 without a check, from the column + 1 with one, not dithered.
    view->ChooseViewer(menu.Viewer(plain), false);
    image = menu.Image();
    EXPECT_EQ(At(image, menu.Viewer(plain), 0, 1), highlight);
    view->ChooseViewer(menu.Viewer(checked), false);
    image = menu.Image();
    EXPECT_EQ(At(image, checkedViewer, column + 1, 1), highlight);
    // The pixel at the column edge stays menu-coloured, leaving a gap between the check square and
    // the highlight.
    EXPECT_EQ(At(image, checkedViewer, column, 1), ColorToRGB(clMenu));
    EXPECT_EQ(At(image, checkedViewer, 0, 0), ColorToRGB(clBtnShadow));
    // Once selected, the square keeps its sunken corner but the neighbouring pixels match, so the
    // dither is gone.
    EXPECT_EQ(At(image, checkedViewer, 2, 2), At(image, checkedViewer, 3, 2));

    // The submenu arrow: the menu text colour, the highlight text colour while selected.
    const TPMItemViewer* submenuViewer = menu.Viewer(submenu);
    const TRect& bounds = submenuViewer->BoundsRect;
    // Probes start 4 pixels into the check-width area at the right end of the entry, 6 rows below
    // the top of a check-sized box centred vertically.
    const int arrowX = bounds.Width() - MenuCheckWidth + 4;
    const int arrowMiddle = (bounds.Height() - MenuCheckHeight) / 2 + 6;
    EXPECT_EQ(At(image, submenuViewer, arrowX, arrowMiddle), ColorToRGB(clMenuText));
    EXPECT_EQ(At(image, submenuViewer, arrowX + 3, arrowMiddle), ColorToRGB(clMenuText));
    // Four text-coloured pixels, then menu colour at the fifth, bound the arrow's row at that
    // height.
    EXPECT_EQ(At(image, submenuViewer, arrowX + 4, arrowMiddle), ColorToRGB(clMenu));
    view->ChooseViewer(const_cast<TPMItemViewer*>(submenuViewer), false);
    image = menu.Image();
    EXPECT_EQ(At(image, submenuViewer, arrowX, arrowMiddle), ColorToRGB(clHighlightText));
    // Four rows above the arrow's middle lies the selection background, so the arrow is drawn over
    // it.
    EXPECT_EQ(At(image, submenuViewer, arrowX, arrowMiddle - 4), highlight);
}

TEST(ItemViewer, AnEntrysImageKeepsItsTransparentPixelsEnabledOrNot)
{
    // A red square in the middle of a transparent 16 x 16 image: its corners show the menu.
    QImage glyph(16, 16, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            glyph.setPixelColor(x, y, Qt::red);
    struct Case {
        bool enabled;
        bool red; // else greyed
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        MeasuredMenu menu;
        TCustomImageList images(16, 16, &menu.owner);
        images.Add(glyph);
        TPMItem* item = menu.Add("Restore");
        item->SetImages(&images);
        item->SetImageIndex(0);
        item->SetEnabled(c.enabled);
        menu.Open();
        const TPMItemViewer* viewer = menu.Viewer(item);
        // The image is centred in a column as wide as the entry is high.
        const int offset = (viewer->BoundsRect.Height() - 16) / 2;
        const QImage image = menu.Image();
        // The red square covers pixels 4 to 11, so a point one pixel into the image is transparent
        // and must show the menu colour underneath.
        EXPECT_EQ(At(image, viewer, offset + 1, offset + 1), ColorToRGB(clMenu)) << c.enabled;
        const QColor middle = ToQColor(At(image, viewer, offset + 8, offset + 8));
        EXPECT_EQ(middle == QColor(Qt::red), c.red) << c.enabled;
        if (!c.red) {
            // A disabled glyph must be nearly unsaturated, not just a different red.
            EXPECT_LT(middle.hsvSaturation(), 40) << qPrintable(middle.name());
        }
    }
}

TEST(ItemViewer, EmbossRule)
{
    struct Case {
        bool toolbarStyled, selected;
        TColor window;
        bool embossed;
    };
    // From the rows: unselected disabled text is embossed on clMenu and clGrayText but not on
    // clWindow; selection turns it off on clMenu; toolbar styling keeps it on clWindow.
    const Case cases[] = {
        {false, false, clMenu, true}, // the classic menu colour is button face
        {false, false, clWindow, false},
        {false, false, clGrayText, true},
        {false, true, clMenu, false},
        {false, true, clGrayText, true},
        {true, true, clWindow, true},
        {false, false, 0xC8D0D4, true}, // the same colour written as a plain value
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmbossDisabled(c.toolbarStyled, c.selected, c.window), c.embossed)
            << c.toolbarStyled << c.selected << std::hex << c.window;
}

TEST(ItemViewer, HintsAndRoles)
{
    MeasuredMenu menu;
    struct Case {
        QString caption;
        QString hint;
        TPMItemOptions options;
        QKeyCombination shortCut;
        bool submenu;
        QString expected;
    };
    // Trailing colons and dots and the & marker are dropped, submenu entries get no hint, an
    // explicit hint is cut at its bar, tboNoAutoHint suppresses the automatic hint, and a shortcut
    // is appended in native text.
    const Case cases[] = {
        {"Rename:", "", {}, {}, false, "Rename"},
        {"Open...", "", {}, {}, false, "Open"},
        {"&Delete Directory", "", {}, {}, false, "Delete Directory"},
        {"Folders", "", {}, {}, true, ""},
        {"Rename:", "a|b", {}, {}, false, "a"},
        {"Rename:", "", tboNoAutoHint, {}, false, ""},
        {"Open",
         "",
         {},
         Qt::CTRL | Qt::Key_O,
         false,
         "Open (" + QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText) + ")"},
    };
    std::vector<TPMCustomItem*> items;
    for (const Case& c : cases) {
        TPMCustomItem* item = c.submenu ? static_cast<TPMCustomItem*>(menu.Add<TestSubmenuItem>(c.caption))
                                        : menu.Add(c.caption);
        item->SetHint(c.hint);
        item->SetOptions(c.options);
        item->SetShortCut(c.shortCut);
        items.push_back(item);
    }
    // Added after the cases so items[i] still lines up with cases[i]; the separator also serves
    // the role checks.
    TPMSeparatorItem* separator = menu.Add<TPMSeparatorItem>("");
    menu.Add("End");
    menu.Open();
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(menu.Viewer(items[i])->HintText(), cases[i].expected) << cases[i].caption.toStdString();

    EXPECT_EQ(menu.Viewer(items[0])->AccessibleRole(), ROLE_SYSTEM_MENUITEM);
    EXPECT_EQ(menu.Viewer(items[3])->AccessibleRole(), ROLE_SYSTEM_MENUITEM);
    EXPECT_EQ(menu.Viewer(separator)->AccessibleRole(), ROLE_SYSTEM_SEPARATOR);
    QWidget bar;
    // A second view over the same root, built with true as its last argument, where entries take
    // button roles instead of menu-item roles.
    TPMView toolbar(&bar, nullptr, menu.root, &bar, true);
    EXPECT_EQ(ViewerOf(&toolbar, items[0])->AccessibleRole(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(ViewerOf(&toolbar, items[3])->AccessibleRole(), ROLE_SYSTEM_BUTTONMENU);
    EXPECT_EQ(ViewerOf(&toolbar, separator)->AccessibleRole(), ROLE_SYSTEM_SEPARATOR);
}

TEST(ItemViewer, AReleaseClicksPlainEntriesOnly)
{
    MeasuredMenu menu;
    TPMItem* plain = menu.Add("Plain");
    auto* submenu = menu.Add<TestSubmenuItem>("More");
    TPMItem* disabled = menu.Add("Off");
    disabled->SetEnabled(false);
    TPMView* view = menu.Open();
    for (TPMCustomItem* item :
         {static_cast<TPMCustomItem*>(submenu), static_cast<TPMCustomItem*>(disabled)}) {
        // The pointer is moved over each entry before its release is handled.
        MoveMouseTo(view, menu.Viewer(item)->BoundsRect.ToQRect().center());
        menu.Viewer(item)->HandleMouseUp(5, 5, false);
        // Neither a submenu entry nor a disabled entry records a close action on release.
        EXPECT_EQ(view->CloseAction().kind, cakNone) << item->Caption().toStdString();
    }
    MoveMouseTo(view, menu.Viewer(plain)->BoundsRect.ToQRect().center());
    menu.Viewer(plain)->HandleMouseUp(5, 5, false);
    EXPECT_EQ(view->CloseAction().kind, cakClick);
    EXPECT_EQ(view->CloseAction().item, plain);
    EXPECT_TRUE(view->CloseAction().sound);

    // A press on a submenu entry opens its submenu; on a plain entry it does nothing.
    view->CloseAction().kind = cakNone;
    bool pressedOnMenu = false;
    menu.Viewer(plain)->HandleMouseDown(0, 5, 5, pressedOnMenu);
    EXPECT_EQ(view->OpenSubmenuView(), nullptr);
    MoveMouseTo(view, menu.Viewer(submenu)->BoundsRect.ToQRect().center());
    menu.Viewer(submenu)->HandleMouseDown(0, 5, 5, pressedOnMenu);
    EXPECT_NE(view->OpenSubmenuView(), nullptr);
    // Opening a submenu by a press records no close action.
    EXPECT_EQ(view->CloseAction().kind, cakNone);
}
