/*
 * A non-modal window kept above the others that walks one folder, and optionally its subfolders,
 * for files matching semicolon-separated masks. Each hit is appended to the list as TmFileScan
 * reports it, and a status line keeps the running count. The Search and Stop buttons swap their
 * enabled state around each run: a run ends either through SFReady or through BStopClick. Hits can
 * be dragged out only as a copy, in the format the channel accepts. Translation and the start
 * folder are applied on the first show rather than in the constructor.
 */
#include "library/SearchFiles.h"

#include "foundation/General.h"
#include "foundation/Options.h"
#include "foundation/Strings.h"
#include "foundation_gui/ButtonGlyphs.h"
#include "foundation_gui/OwnColours.h"
#include "foundation_gui/WindowHelpers.h"
#include "platform/Messages.h"
#include "playout/QueueMimeTypes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>

#include <algorithm>

namespace {

// The hits as a drag source: the selected paths in list order, in the format the channel accepts.
class HitsModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Only real rows can be selected and dragged; the list's root (an invalid index) gets no flags
    // at all.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                               : Qt::NoItemFlags;
    }
    QStringList mimeTypes() const override { return {QLatin1String(SearchFilesMimeType)}; }
    // The selection arrives in the order the user picked the rows. Sorting restores list order:
    // picking rows 5 then 2 encodes the paths of rows 2 and 5, in that order.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        QModelIndexList rows = indexes;
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList paths;
        for (const QModelIndex& index : rows)
            paths.append(index.data().toString());
        auto* mime = new QMimeData;
        EncodeSearchFiles(*mime, paths);
        return mime;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
};

} // namespace

TFSearchFiles::TFSearchFiles()
    : QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      EInitialPath(Named(new QLineEdit(this), "EInitialPath")),
      BInitialPath(Named(new QPushButton(QStringLiteral("Initial path"), this), "BInitialPath")),
      EFileMask(Named(new QLineEdit(QStringLiteral("*.mp3;*.wav;*.ogg;*.wma"), this), "EFileMask")),
      LFileMask(Named(new QLabel(QStringLiteral("File mask"), this), "LFileMask")),
      CBSearchSubfolders(
          Named(new QCheckBox(QStringLiteral("Search in subfolders"), this), "CBSearchSubfolders")),
      BSearch(Named(new QPushButton(QStringLiteral("Search"), this), "BSearch")),
      BStop(Named(new QPushButton(QStringLiteral("Stop"), this), "BStop")),
      LBSearchFiles(Named(new QListView(this), "LBSearchFiles")), SB(Named(new QStatusBar(this), "SB")),
      SF(Named(new TmFileScan(this), "SF")), hits_(new HitsModel(this))
{
    // Must come before the caption loop at the end, which builds its keys from objectName().
    setObjectName(QStringLiteral("FSearchFiles"));
    platform::RegisterWindow(this, QStringLiteral("TFSearchFiles"));
    setModal(false);
    // Lime captions that read only on the window's black, which it keeps under a skin's face.
    setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: lime; }"));
    PaintOwnBackground(this, Qt::black);
    CBSearchSubfolders->setChecked(true);
    // Glyph buttons: the picture beside the caption.
    BSearch->setIcon(DrawnGlyph(DrawMagnifier));
    BStop->setIcon(DrawnGlyph(DrawStopSquare));
    BSearch->setDefault(true);
    BStop->setEnabled(false);
    LBSearchFiles->setModel(hits_);
    LBSearchFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBSearchFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LBSearchFiles->setDragEnabled(true);
    LBSearchFiles->setDragDropMode(QAbstractItemView::DragOnly);
    LBSearchFiles->setUniformItemSizes(true);
    LBSearchFiles->setFrameShape(QFrame::NoFrame);
    LBSearchFiles->setStyleSheet(QStringLiteral("QListView { color: lime; background: black; }"));
    SB->setSizeGripEnabled(false);
    // A status bar keeps its own face on the black window, or its black text would not show.
    SB->setStyleSheet(
        QStringLiteral("QStatusBar { background: palette(button); color: palette(button-text); }"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(EInitialPath, 0, 0, 1, 2);
    grid->addWidget(BInitialPath, 0, 2);
    grid->addWidget(LFileMask, 1, 0);
    grid->addWidget(EFileMask, 1, 1);
    grid->addWidget(CBSearchSubfolders, 1, 2);
    grid->addWidget(BSearch, 2, 1);
    grid->addWidget(BStop, 2, 2);
    grid->addWidget(LBSearchFiles, 3, 0, 1, 3);
    grid->addWidget(SB, 4, 0, 1, 3);

    connect(BInitialPath, &QPushButton::clicked, this, [this] { BInitialPathClick(); });
    connect(BSearch, &QPushButton::clicked, this, [this] { BSearchClick(); });
    connect(BStop, &QPushButton::clicked, this, [this] { BStopClick(); });
    SF->OnFileFound = [this](TmFileScan*, const QString& fileName) { SFFileFound(fileName); };
    SF->OnReady = [this](TmFileScan*, const QStringList&) { SFReady(); };
    // Registers keys such as "FSearchFiles.BSearch.Caption", one for each captioned widget, which
    // are available when Translate runs on the first show.
    for (const QWidget* captioned :
         std::initializer_list<const QWidget*>{BInitialPath, LFileMask, CBSearchSubfolders, BSearch, BStop})
        LangSearchFiles.Properties.append(objectName() + u'.' + captioned->objectName() +
                                          QStringLiteral(".Caption"));
}

// Before the first show the edit has not yet been filled, so the saved folder is returned instead.
QString TFSearchFiles::GetInitialPath() const
{
    return firstShow_ ? StationOptions.LastSearchDir : EInitialPath->text();
}

void TFSearchFiles::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        // The language file is the program folder plus the language name plus ".lng", so "English"
        // gives ".../English.lng".
        LangSearchFiles.LanguageFile = ProgramFolder() + StationOptions.Language + ".lng";
        LangSearchFiles.Translate();
        setWindowTitle(MainTitle + " - " + LangSearchFiles.GetText("searching files"));
        // With no saved search folder, the program folder is the starting point.
        EInitialPath->setText(StationOptions.LastSearchDir.isEmpty() ? ProgramFolder()
                                                                     : StationOptions.LastSearchDir);
    }
    QDialog::showEvent(event);
}

void TFSearchFiles::closeEvent(QCloseEvent* event)
{
    // Stops the walk so that no further hits arrive for a closed window.
    SF->Stop();
    QDialog::closeEvent(event);
}

void TFSearchFiles::BInitialPathClick()
{
    const QString folder =
        BrowseForFolder(LangSearchFiles.GetText("choose one directory"), EInitialPath->text());
    if (!folder.isEmpty())
        EInitialPath->setText(folder);
}

void TFSearchFiles::BSearchClick()
{
    // Search stays disabled until SFReady or BStopClick, so a second run cannot start over one
    // that is still going.
    BStop->setEnabled(true);
    BSearch->setEnabled(false);
    SF->Paths = {EInitialPath->text()};
    // The default mask splits into four filters: "*.mp3", "*.wav", "*.ogg" and "*.wma".
    SplitString(EFileMask->text(), ';', SF->Filters);
    SF->SubDirs = CBSearchSubfolders->isChecked();
    SetStatus(LangSearchFiles.GetText("Searching ..."));
    hits_->setStringList({});
    // Reset along with the list, so that the count always equals the number of rows of the current
    // run.
    count_ = 0;
    SB->repaint(); // the pending-messages pass is gone; the status shows before the walk starts
    SF->Start();
}

// Each hit is added as a new last row, so the list keeps the order in which the scan found the
// files.
void TFSearchFiles::SFFileFound(const QString& fileName)
{
    const int row = hits_->rowCount();
    hits_->insertRows(row, 1);
    hits_->setData(hits_->index(row), fileName);
    ++count_;
    SetStatus(LangSearchFiles.GetText("Files found") + ": " + QString::number(count_));
}

void TFSearchFiles::SFReady()
{
    SetStatus(LangSearchFiles.GetText("End of search") + " - " + LangSearchFiles.GetText("Files found") +
              ": " + QString::number(count_));
    BSearch->setEnabled(true);
    BStop->setEnabled(false);
}

void TFSearchFiles::BStopClick()
{
    SF->Stop();
    SetStatus(LangSearchFiles.GetText("stop"));
    BSearch->setEnabled(true);
    BStop->setEnabled(false);
}

void TFSearchFiles::SetStatus(const QString& text)
{
    SB->showMessage(text);
}
