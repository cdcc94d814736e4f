/*
 * Shows a list whose rows are split by a delimiter into cells set under a resizable column header.
 * TLXListBox is a scroll box whose content widget holds a TLXHeaderControl above a TLXMyListBox,
 * and Realign sizes both to the viewport or to a fixed virtual width. Each row is painted through
 * TLXListDelegate into DrawItem, and the vertical grid is drawn by DrawVerticalGrid after the
 * list's own paint; both take the header's section widths at paint time. Column widths are read
 * from the chosen ini store at the first show and written back by WriteColumnWidths or the
 * destructor.
 */
#include "controls/LXListBox.h"

#include "controls/LXApplication.h"
#include "controls/LXDraw.h"
#include "controls/LXLabel.h"
#include "platform_gui/PainterCanvas.h"

#include <QFontMetrics>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <utility>

using platform::TRect;

namespace {

// Width of the untitled section the constructor adds, and of any section added for a stored width
// that is not a usable number.
constexpr int DefaultSectionWidth = 50;
// The header model keeps the raw DT_* value under this role beside Qt's TextAlignmentRole, so
// SectionAlignment gives back exactly what AddSection was handed.
constexpr int AlignmentRole = Qt::UserRole;

// Only DT_RIGHT and DT_CENTER are matched, as whole values; anything else, including combined
// flags, falls to left. Every result is vertically centred.
Qt::Alignment QtAlignment(unsigned alignment)
{
    if (alignment == platform::DT_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (alignment == platform::DT_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The original's sorted lists ignore case; Qt's own order does not.
class TLXCaselessListItem : public QListWidgetItem {
public:
    explicit TLXCaselessListItem(const QString& text) : QListWidgetItem(text) {}
    // Used by sortItems and by sorted insertion: "apple" comes before "Banana", where plain
    // code-point order puts 'B' (66) before 'a' (97).
    bool operator<(const QListWidgetItem& other) const override
    {
        return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
    }
};

class TLXListDelegate : public QStyledItemDelegate {
public:
    TLXListDelegate(TLXListBox* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Everything a row shows, from background to grid line, comes from the owner's DrawItem;
        // the model row is the index into list_.
        owner_->DrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected),
                         option.state.testFlag(QStyle::State_HasFocus));
    }
    // As wide as the list when painted, whatever its width at the last layout.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Every row gets the same height, which setUniformItemSizes lets the view take from one
        // row.
        return QSize(1, owner_->ItemHeight());
    }

private:
    TLXListBox* owner_;
};

} // namespace

// With no columns the whole text is one left-aligned cell indented by 2. Otherwise each piece gets
// its column's span, inset one pixel at each side. Example: "a;b;c" with widths 50 and 80 and
// row.Left 0 gives "a" at 1..49 and "b" at 51..129; "c" has no column and is dropped.
std::vector<TLXListCell> LayoutListRow(const QString& text, QChar delimiter,
                                       const std::vector<TLXListColumn>& columns, const TRect& row)
{
    if (columns.empty())
        return {{platform::Rect(row.Left + 2, row.Top, row.Right, row.Bottom), text, platform::DT_LEFT}};
    QStringList pieces;
    SplitDelimited(text, delimiter, pieces);
    std::vector<TLXListCell> cells;
    int left = row.Left;
    // Columns without a piece get no cell, so a short row leaves them blank.
    const size_t count = std::min(columns.size(), static_cast<size_t>(pieces.size()));
    for (size_t i = 0; i < count; ++i) {
        const TLXListColumn& column = columns[i];
        cells.push_back({platform::Rect(left + 1, row.Top, left + column.Width - 1, row.Bottom),
                         pieces[static_cast<qsizetype>(i)], column.Alignment});
        left += column.Width;
    }
    return cells;
}

// The header keeps its sections in its own model. Last section not stretched, so widths stay as
// set and as stored.
TLXHeaderControl::TLXHeaderControl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    setStretchLastSection(false);
    setSectionsClickable(true);
    setSectionResizeMode(QHeaderView::Interactive);
    setFocusPolicy(Qt::NoFocus);
}

int TLXHeaderControl::SectionCount() const
{
    return model_->columnCount();
}

// Appends one column: its title, Qt's alignment for painting the header, the raw value under
// AlignmentRole, then the width.
void TLXHeaderControl::AddSection(const QString& text, int width, unsigned alignment)
{
    const int column = model_->columnCount();
    model_->setColumnCount(column + 1);
    model_->setHeaderData(column, Qt::Horizontal, text);
    model_->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(QtAlignment(alignment)),
                          Qt::TextAlignmentRole);
    model_->setHeaderData(column, Qt::Horizontal, alignment, AlignmentRole);
    resizeSection(column, width);
}

void TLXHeaderControl::ClearSections()
{
    // With no columns left, Columns is empty and LayoutListRow draws each row as one cell.
    model_->setColumnCount(0);
}

QString TLXHeaderControl::SectionText(int index) const
{
    return model_->headerData(index, Qt::Horizontal).toString();
}

unsigned TLXHeaderControl::SectionAlignment(int index) const
{
    return model_->headerData(index, Qt::Horizontal, AlignmentRole).toUInt();
}

// Read afresh at each call, so painting always follows the current section sizes.
std::vector<TLXListColumn> TLXHeaderControl::Columns() const
{
    std::vector<TLXListColumn> columns;
    for (int i = 0; i < SectionCount(); ++i)
        columns.push_back({sectionSize(i), SectionAlignment(i)});
    return columns;
}

TLXMyListBox::TLXMyListBox(TLXListBox* owner, QWidget* parent) : QListWidget(parent), owner_(owner)
{
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new TLXListDelegate(owner, this));
}

void TLXMyListBox::mousePressEvent(QMouseEvent* event)
{
    // The base runs first, so the selection is already changed when LeftPressed reaches OnSelect.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit LeftPressed();
}

void TLXMyListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    owner_->ListMouseMove(event);
}

void TLXMyListBox::paintEvent(QPaintEvent* event)
{
    // Drawn after the base paint so the vertical lines lie over the rows.
    QListWidget::paintEvent(event);
    QPainter painter(viewport());
    owner_->DrawVerticalGrid(painter);
}

TLXListBox::TLXListBox(QWidget* parent)
    : TLXCustomScrollBox(parent), content_(new QWidget), header_(new TLXHeaderControl(content_)),
      list_(new TLXMyListBox(this, content_))
{
    setWidget(content_);
    setWidgetResizable(false);
    // The list scrolls its own rows; the box only scrolls sideways over the virtual width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fresh box has one untitled column until more are added or read.
    header_->AddSection(QString(), DefaultSectionWidth);
    list_->setFont(font_.ToQFont());
    header_->setFont(headerFont_.ToQFont());
    ApplySelectionMode();
    connect(list_, &TLXMyListBox::LeftPressed, this, &TLXListBox::OnSelect);
    // Refresh repaints the rows with the new widths before the size signals go out.
    connect(header_, &QHeaderView::sectionResized, this, [this](int index, int, int width) {
        Refresh();
        emit OnHeaderSized(index, width);
        emit OnHeaderSectionResize(index);
    });
    connect(header_, &QHeaderView::sectionClicked, this, &TLXListBox::OnHeaderSectionClick);
    // Gives the children a geometry before the first show.
    resize(100, 100);
    Realign();
}

TLXListBox::~TLXListBox()
{
    // Handlers may already be gone with their window: the store is written without the event.
    StoreColumnWidths(Store());
}

void TLXListBox::showEvent(QShowEvent* event)
{
    TLXCustomScrollBox::showEvent(event);
    // Widths are read on the first show only; later shows keep what the user set.
    if (!std::exchange(widthsRead_, true))
        ReadColumnWidths();
}

QStringList TLXListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    return items;
}

void TLXListBox::SetItems(const QStringList& items)
{
    list_->clear();
    for (const QString& item : items)
        AddItem(item);
}

void TLXListBox::AddItem(const QString& item)
{
    list_->addItem(new TLXCaselessListItem(item));
}

// In single selection this is the selected row, -1 when none even if a row has focus; in the multi
// modes it is the current row, which may be unselected.
int TLXListBox::ItemIndex() const
{
    if (list_->selectionMode() != QAbstractItemView::SingleSelection)
        return list_->currentRow();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void TLXListBox::SetItemIndex(int index)
{
    // Any index out of range, -1 included, leaves nothing selected and no current row.
    if (index < 0 || index >= list_->count()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(index);
}

int TLXListBox::TopIndex() const
{
    // The row under the viewport's top-left pixel; -1 when the list is empty or no item is there.
    return list_->indexAt(QPoint(0, 0)).row();
}

void TLXListBox::SetTopIndex(int index)
{
    // An index out of range gives no item and is ignored.
    if (QListWidgetItem* item = list_->item(index))
        list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TLXListBox::SetDelimiter(QChar delimiter)
{
    SetAndRefresh(delimiter_, delimiter);
}

void TLXListBox::SetHeaderHeight(int height)
{
    if (height != headerHeight_) {
        // A negative height is kept as 0, and Realign then gives the list the whole height.
        headerHeight_ = std::max(height, 0);
        Realign();
    }
}

void TLXListBox::SetHeaderVisible(bool visible)
{
    if (visible != headerVisible_) {
        headerVisible_ = visible;
        Realign();
    }
}

void TLXListBox::SetHeaderFont(const platform::TFont& font)
{
    headerFont_ = font;
    header_->setFont(font.ToQFont());
}

void TLXListBox::SetHeaderFlat(bool flat)
{
    if (flat == headerFlat_)
        return;
    headerFlat_ = flat;
    // An empty sheet returns the sections to the style's own drawing.
    header_->setStyleSheet(flat ? QStringLiteral("QHeaderView::section { border: none; }") : QString());
}

void TLXListBox::SetAllowResize(bool allow)
{
    if (allow == allowResize_)
        return;
    allowResize_ = allow;
    header_->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TLXListBox::SetFont(const platform::TFont& font)
{
    font_ = font;
    list_->setFont(font.ToQFont());
    // Rows are laid out again so the new font's height reaches them through ItemHeight.
    list_->doItemsLayout();
    Refresh();
}

void TLXListBox::SetListColor(platform::TColor color)
{
    SetAndRefresh(listColor_, color);
}

void TLXListBox::SetSelectedColor(platform::TColor color)
{
    SetAndRefresh(selectedColor_, color);
}

void TLXListBox::SetGridLines(TLXLBGridLines lines)
{
    SetAndRefresh(gridLines_, lines);
}

void TLXListBox::SetGridHorzColor(platform::TColor color)
{
    SetAndRefresh(gridHorzColor_, color);
}

void TLXListBox::SetGridVertColor(platform::TColor color)
{
    SetAndRefresh(gridVertColor_, color);
}

void TLXListBox::SetColumnOptions(unsigned options)
{
    SetAndRefresh(columnOptions_, options);
}

int TLXListBox::ItemHeight() const
{
    // An explicit height wins; with itemHeight_ 0 and a font whose metrics give 15, each row is 15
    // high.
    return itemHeight_ > 0 ? itemHeight_ : QFontMetrics(font_.ToQFont()).height();
}

void TLXListBox::SetItemHeight(int height)
{
    // Zero and negatives are refused, so this setter cannot return rows to the font's height.
    if (height == itemHeight_ || height <= 0)
        return;
    itemHeight_ = height;
    list_->doItemsLayout();
    Refresh();
}

void TLXListBox::SetMultiSelect(bool multi)
{
    multiSelect_ = multi;
    ApplySelectionMode();
}

void TLXListBox::SetExtendedSelect(bool extended)
{
    extendedSelect_ = extended;
    ApplySelectionMode();
}

// Single unless multi is on; multi with extended gives Shift and Ctrl ranges, multi alone toggles
// each clicked row.
void TLXListBox::ApplySelectionMode()
{
    if (!multiSelect_)
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
    else
        list_->setSelectionMode(extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::MultiSelection);
}

void TLXListBox::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    sorted_ = sorted;
    // Enabling keeps later additions in order; sortItems puts the present items in ascending
    // caseless order. Turning it off leaves the current order.
    list_->setSortingEnabled(sorted);
    if (sorted)
        list_->sortItems();
}

void TLXListBox::SetVirtualWidth(int width)
{
    if (width < 0 || width == virtualWidth_)
        return;
    virtualWidth_ = width;
    // Back to the start so the offset is never past the new width.
    horizontalScrollBar()->setValue(0);
    Realign();
}

// Example: viewport 300 x 200, header 20 and visible, no virtual width: content 300 x 200, header
// 300 x 20, list at y 20 sized 300 x 180.
void TLXListBox::Realign()
{
    const int headerHeight = headerVisible_ ? headerHeight_ : 0;
    const int width = virtualWidth_ > 0 ? virtualWidth_ : viewport()->width();
    const int height = viewport()->height();
    content_->resize(width, height);
    header_->setVisible(headerVisible_);
    header_->setGeometry(0, 0, width, headerHeight);
    list_->setGeometry(0, headerHeight, width, std::max(height - headerHeight, 0));
}

void TLXListBox::resizeEvent(QResizeEvent* event)
{
    TLXCustomScrollBox::resizeEvent(event);
    Realign();
}

// Any other iniUse_ gives no store: widths are then neither read nor written.
TLXIniCtrl* TLXListBox::Store() const
{
    switch (iniUse_) {
    case ioUseLink:
        return iniLink_;
    case ioUseGlobal:
        return &LXApplication().IniCtrl();
    default:
        return nullptr;
    }
}

void TLXListBox::ReadColumnWidths()
{
    TLXIniCtrl* store = Store();
    // With no store nothing is read, yet OnIniReadData still goes out, with a null store.
    const QString stored = store ? store->ReadString(section_, iniKey_, QString()) : QString();
    if (!stored.isEmpty()) {
        // Comma-separated widths in section order. A piece that is no number or negative keeps
        // that section's width; past the last section, a section "S. n" is added. Example: one
        // section and "60,x" resize section 0 to 60 and add "S. 2" at 50.
        const QStringList pieces = stored.split(QLatin1Char(','));
        for (int i = 0; i < pieces.size(); ++i) {
            bool number = false;
            const int width = pieces[i].trimmed().toInt(&number);
            const bool usable = number && width >= 0;
            if (i >= header_->SectionCount())
                header_->AddSection(QStringLiteral("S. %1").arg(i + 1), usable ? width : DefaultSectionWidth);
            else if (usable)
                header_->resizeSection(i, width);
        }
    }
    emit OnIniReadData(store, section_);
}

void TLXListBox::WriteColumnWidths()
{
    TLXIniCtrl* store = Store();
    StoreColumnWidths(store);
    emit OnIniWriteData(store, section_);
}

void TLXListBox::StoreColumnWidths(TLXIniCtrl* store)
{
    if (store == nullptr)
        return;
    // No sections deletes the key; otherwise the same comma-separated form ReadColumnWidths
    // parses.
    if (header_->SectionCount() == 0) {
        store->DeleteKey(section_, iniKey_);
        return;
    }
    QStringList widths;
    for (const TLXListColumn& column : header_->Columns())
        widths << QString::number(column.Width);
    store->WriteString(section_, iniKey_, widths.join(QLatin1Char(',')));
}

void TLXListBox::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool focused)
{
    // In a non-standard style with a receiver connected, the receiver paints the whole row and
    // nothing below runs.
    if (style_ != lbStandard && isSignalConnected(QMetaMethod::fromSignal(&TLXListBox::OnDrawItem))) {
        emit OnDrawItem(this, index, rect, selected);
        return;
    }
    platform::TPainterCanvas canvas(&painter);
    canvas.Font = font_;
    const TRect row = TRect::FromQRect(rect);
    canvas.Brush.SetColor(selected ? selectedColor_ : listColor_);
    canvas.FillRect(row);
    if (focused)
        canvas.DrawFocusRect(row);
    // A clear brush keeps text from repainting the background, and OnPrepareDrawItem can draw over
    // the fill before the text.
    canvas.Brush.SetStyle(platform::TBrushStyle::bsClear);
    emit OnPrepareDrawItem(this, index, rect, selected);

    const QListWidgetItem* item = list_->item(index);
    const QString text = item ? item->text() : QString();
    // A blank or whitespace-only row shows no cells and no horizontal grid line.
    if (text.trimmed().isEmpty())
        return;
    canvas.Font.SetColor(selected ? platform::clHighlightText
                                  : (isEnabled() ? font_.Color() : platform::clInactiveCaption));
    // Each cell's text gets the column option flags combined with that cell's own alignment.
    const unsigned flags = LabelOptionFlags(columnOptions_);
    for (TLXListCell& cell : LayoutListRow(text, delimiter_, header_->Columns(), row))
        canvas.DrawText(cell.Text, cell.Rect, flags | cell.Alignment);
    if (gridLines_ & glHorizontal) {
        canvas.Pen.SetColor(gridHorzColor_);
        // The line sits on the row rectangle's last pixel row.
        canvas.MoveTo(row.Left, row.Bottom - 1);
        canvas.LineTo(row.Right, row.Bottom - 1);
    }
}

void TLXListBox::DrawVerticalGrid(QPainter& painter)
{
    // Also skipped when every item is blank, an empty list included, since all_of is true over
    // nothing.
    if (!(gridLines_ & glVertical) || header_->SectionCount() == 0)
        return;
    const QStringList items = Items();
    if (std::all_of(items.begin(), items.end(), [](const QString& item) { return item.trimmed().isEmpty(); }))
        return;
    platform::TPainterCanvas canvas(&painter);
    canvas.Pen.SetColor(gridVertColor_);
    const int bottom = list_->viewport()->height();
    // Lines fall one pixel inside each section's right edge: widths 50 and 80 give x 49 and 129,
    // full viewport height.
    int x = 0;
    for (const TLXListColumn& column : header_->Columns()) {
        x += column.Width;
        canvas.MoveTo(x - 1, 0);
        canvas.LineTo(x - 1, bottom);
    }
}
