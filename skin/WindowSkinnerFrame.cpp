// The window skinner's frame: the caption's layout, the painting of borders, caption, title and
// caption buttons, and the window's shape.
#include "foundation/Log.h"
#include "platform/Messages.h"
#include "platform_gui/Color.h"
#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"
#include "skin/core/SkinDraw.h"
#include "skin/core/WindowShape.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

std::optional<QFont>& CaptionFontSlot()
{
    static std::optional<QFont> font;
    return font;
}

// The title as the caption shows it: two spaces before, one after.
QString CaptionText(const QString& title)
{
    return QStringLiteral("  ") + title + QStringLiteral(" ");
}

// Says once per skin loaded (its border images) why its windows keep their plain rectangle.
void ReportPlainShape(const TSkinDescription& skin, const QString& skinFile)
{
    static std::array<qint64, 4> reported{};
    const std::array<qint64, 4> borders{skin.Left.Image.cacheKey(), skin.Top.Image.cacheKey(),
                                        skin.Right.Image.cacheKey(), skin.Bottom.Image.cacheKey()};
    if (borders == reported)
        return;
    reported = borders;
    WriteLog(1, 1, -1, -1, -1,
             QStringLiteral("Skin %1: the window shape needs more than %2 rectangles; windows keep their "
                            "plain rectangle")
                 .arg(QFileInfo(skinFile).fileName())
                 .arg(MaxShapeRects));
}

} // namespace

void TWndSkinForm::SetCaptionFont(const QFont& font)
{
    CaptionFontSlot() = font;
}

QFont TWndSkinForm::CaptionFont()
{
    // The desktop's font is asked for once: every lookup goes through the font configuration.
    std::optional<QFont>& font = CaptionFontSlot();
    if (!font)
        font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    return *font;
}

QSize TWndSkinForm::TitleSize() const
{
    // The text's real advance rounded up: rounded down, a title that has its room would lose its end.
    const QFont font = CaptionFont();
    return {static_cast<int>(
                std::ceil(QFontMetricsF(font).horizontalAdvance(CaptionText(window_->windowTitle())))),
            QFontMetrics(font).height()};
}

QString TWndSkinForm::ShownTitle() const
{
    return QFontMetricsF(CaptionFont())
        .elidedText(CaptionText(window_->windowTitle()), Qt::ElideRight, title_.Text.width());
}

CaptionState TWndSkinForm::CaptionRules() const
{
    CaptionState state;
    state.Kind = kind_;
    state.MessageBox = messageBox_;
    state.Maximized = window_->isMaximized();
    state.Active = active_;
    state.SystemMenu = meta_.SystemMenu;
    state.MinimizeBox = meta_.MinimizeBox;
    state.MaximizeBox = meta_.MaximizeBox;
    QPointer<QWidget> window = window_;
    state.AskWindow = [window](int visibility, int action) {
        return window && platform::SendMessage(window, platform::WM_SKINBUTTONVISIBLE,
                                               static_cast<platform::WParam>(visibility), action) > 0;
    };
    return state;
}

QImage TWndSkinForm::IconImage() const
{
    const QIcon icon = window_->windowIcon();
    if (!icon.isNull())
        return icon.pixmap(CaptionIconSize).toImage();
    return data_->AppIcon();
}

void TWndSkinForm::LayOutCaption()
{
    if (!attached_ || !data_)
        return;
    const TSkinDescription& skin = data_->Description();
    const CaptionLayout layout =
        PlaceCaption(skin.SysButtons, skin.Title, CaptionRules(), window_->width(), frame_.Caption,
                     TitleSize(), window_->layoutDirection() == Qt::RightToLeft, !IconImage().isNull());
    title_ = layout.Title;
    std::vector<CaptionButton> laid;
    for (std::size_t i = 0; i < skin.SysButtons.size(); ++i)
        laid.push_back({&skin.SysButtons[i], layout.Buttons[i], !layout.Buttons[i].isEmpty()});
    // Keep the hot and pressed states of buttons that are still there.
    for (std::size_t i = 0; i < laid.size() && i < buttons_.size(); ++i)
        if (laid[i].Skin == buttons_[i].Skin)
            laid[i].State = buttons_[i].State;
    buttons_ = std::move(laid);
    if (hot_ >= static_cast<int>(buttons_.size()) || (hot_ >= 0 && !buttons_[hot_].Shown))
        hot_ = -1;
}

std::vector<QRect> TWndSkinForm::HitButtons() const
{
    std::vector<QRect> rects;
    for (const CaptionButton& button : buttons_)
        rects.push_back(button.Shown && button.Skin->Action >= 0 ? button.Rect : QRect());
    return rects;
}

HitResult TWndSkinForm::HitAt(QPoint windowPoint) const
{
    return HitTest(windowPoint, window_->size(), frame_, kind_ == bkSizable, window_->isMaximized(),
                   HitButtons());
}

void TWndSkinForm::PaintBorder(QPainter& painter, const TDataSkinBorder& border, const QRect& rect,
                               bool stacked)
{
    if (border.Image.isNull() || rect.isEmpty())
        return;
    const int cell = active_ || border.Frames <= 1 ? 1 : 2;
    const QImage bitmap = frameImages_.Bitmap(border, rect.size(), stacked, cell);
    // Borders are copied opaque; Trans only shapes the window. Each dirty rectangle of the border is
    // copied on its own, clipped to itself alone: under a clip of several rectangles (a painter's, or the
    // paint event's around the children) Qt blends the bitmap span by span on its thread pool, which made
    // a skinned window cost more than its plain paint.
    const QRegion dirty = painter.hasClipping() ? painter.clipRegion().intersected(rect) : QRegion(rect);
    painter.save();
    for (const QRect& piece : dirty) {
        painter.setClipRect(piece);
        painter.drawImage(piece.topLeft(), bitmap, piece.translated(-rect.topLeft()));
    }
    painter.restore();
}

void TWndSkinForm::PaintFrame(QPainter& painter)
{
    if ((skinnerState_ != 1 && skinnerState_ != 3) || kind_ == bkNone || !data_)
        return;
    const TSkinDescription& skin = data_->Description();
    const int w = window_->width();
    const int h = window_->height();
    PaintBorder(painter, skin.Left, QRect(0, 0, frame_.Left, h), false);
    PaintBorder(painter, skin.Right, QRect(w - frame_.Right, 0, frame_.Right, h), false);
    PaintBorder(painter, skin.Bottom,
                QRect(frame_.Left, h - frame_.Bottom, w - frame_.Left - frame_.Right, frame_.Bottom), true);
    PaintCaption(painter);
}

void TWndSkinForm::PaintCaption(QPainter& painter)
{
    const TSkinDescription& skin = data_->Description();
    const int w = window_->width();
    PaintBorder(painter, skin.Top, QRect(frame_.Left, 0, w - frame_.Left - frame_.Right, frame_.Caption),
                true);
    const TDataSkinTitle& title = skin.Title;
    if (!title.Image.isNull() && !title_.Back.isEmpty())
        DrawSkinStrip(painter, title_.Back, title.Image, false, true, 2, active_ ? 1 : 2,
                      QMargins(title.TXTBackleft, 0, title.TXTBackRight, 0));
    const QFont font = CaptionFont();
    painter.setFont(font);
    painter.setPen(
        platform::ToQColor(active_ ? skin.Colours.TitleTextActive : skin.Colours.TitleTextNoActive));
    const QString text = ShownTitle();
    const bool rightToLeft = window_->layoutDirection() == Qt::RightToLeft;
    painter.drawText(title_.Text,
                     Qt::TextSingleLine | Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                     text);
    for (const CaptionButton& button : buttons_) {
        if (!button.Shown)
            continue;
        const TDataSkinSysButton& skinButton = *button.Skin;
        if (IsWindowIconAction(skinButton.Action)) {
            painter.drawImage(button.Rect, IconImage());
            continue;
        }
        int cell = button.State;
        if (cell == 1 && !active_ && skinButton.Frames >= 4)
            cell = 4;
        else if (cell == 3 && skinButton.Visibility == 100)
            cell = 4;
        // Keyed when the skin was read.
        DrawSkinCell(painter, button.Rect, skinButton.Image, false, skinButton.Frames, cell);
    }
}

void TWndSkinForm::UpdateRegion()
{
    if (!attached_ || !FramesSkinned() || skinnerState_ == 5 || window_->size().isEmpty())
        return;
    const QSize size = window_->size();
    if (size == regionSize_ && skinnerState_ != 3)
        return;
    const TSkinDescription& skin = data_->Description();
    // Cut from the bitmaps the frame is painted with, so a new size builds each border once.
    const std::optional<QRegion> shape = WindowShape(
        skin, frame_, size, kind_, [this](const TDataSkinBorder& border, QSize strip, bool stacked) {
            return frameImages_.Bitmap(border, strip, stacked, 1);
        });
    if (!shape)
        ReportPlainShape(skin, data_->SkinFile());
    regionSize_ = size;
    if (!shape || *shape == QRegion(window_->rect())) {
        if (!region_.isEmpty())
            window_->clearMask();
        region_ = {};
        return;
    }
    region_ = *shape;
    window_->setMask(region_);
}
