/*
 * Implements TFileDialog: one folder's listing, a name field with completion and a filter box,
 * with every look at the file system made through RunBoundedCall with DialogWaitMs as the wait.
 * Visit sets wanted_ and starts Read; Took stores each answer in read_ and, when it is still the
 * wanted folder, makes it folder_ and fills the list, while Unanswered shows why none came. Fill,
 * Complete and Listed work only from the listings in read_. accept first tries to decide from the
 * listing of folder_, else looks at the typed paths on a worker, with choosing_ turning further
 * accepts away until Decide has the answer.
 */
#include "platform_gui/FileDialog.h"

#include "platform/BoundedCall.h"
#include "platform/Paths.h"
#include "platform_gui/DialogStart.h"
#include "platform_gui/Dialogs.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace platform {

namespace {

// Column indices of the list; FolderRole holds, in the name column, whether a row is a folder, as
// Selected and Activated read it.
enum Column { NameColumn, SizeColumn, ModifiedColumn };
constexpr int FolderRole = Qt::UserRole;

// Text alone: no path is asked of the file system.
QString Clean(const QString& path)
{
    // Relative paths are taken against the process's current folder, and cleanPath folds the dots:
    // "/a/b/../c" becomes "/a/c", which lets "x/.." name x's folder.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// The words of each kind: its caption when given none, its accept button and its name field.
struct KindTexts {
    QString caption;
    QString accept;
    QString name;
};

// default covers OpenFile and any other kind.
KindTexts TextsOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::SaveFile:
        return {QStringLiteral("Save As"), QStringLiteral("Save"), QStringLiteral("File name:")};
    case DialogKind::Folder:
        return {QStringLiteral("Choose a folder"), QStringLiteral("Choose"), QStringLiteral("Folder:")};
    default:
        return {QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("File name:")};
    }
}

// What the look at the chosen paths found: the paths, each with its kind, and the kind of the first one's
// folder. A name that is no folder and has no extension gets the default one, as the toolkit's save
// dialog gave it.
struct Looked {
    QStringList paths;
    std::vector<PathKind> kinds;
    PathKind folder = PathKind::Missing;
};

Looked LookAt(const QStringList& paths, const QString& defaultExtension)
{
    Looked looked;
    // path is a copy so the default extension can be added to it.
    for (QString path : paths) {
        PathKind kind = KindOf(path);
        // Only the last section is checked for a dot, so a dotted folder name does not count: with
        // extension "txt", "/d/report" becomes "/d/report.txt" and is looked at again, while
        // "/d/report.csv" stays as typed.
        if (kind != PathKind::Folder && !defaultExtension.isEmpty() &&
            !path.section(QLatin1Char('/'), -1).contains(QLatin1Char('.'))) {
            path += QLatin1Char('.') + defaultExtension;
            kind = KindOf(path);
        }
        looked.paths.append(path);
        looked.kinds.push_back(kind);
    }
    // paths must not be empty. "/d/report.txt/.." cleans to "/d", so folder is the kind of the
    // first path's folder, which Decide uses for a new file in the save dialog.
    looked.folder = KindOf(Clean(looked.paths.first() + QStringLiteral("/..")));
    return looked;
}

} // namespace

// A folder dialog has no filters; the other kinds parse options.filter.
TFileDialog::TFileDialog(DialogKind kind, const FileDialogOptions& options, QWidget* parent)
    : QDialog(parent), kind_(kind), options_(options),
      filters_(kind == DialogKind::Folder ? QList<FileFilter>() : ParseFileFilters(options.filter)),
      folderText_(new QLabel(this)), list_(new QTreeWidget(this)), status_(new QLabel(this)),
      name_(new QLineEdit(this)), filterBox_(new QComboBox(this)), completions_(new QStringListModel(this)),
      completer_(new QCompleter(completions_, this))
{
    const KindTexts texts = TextsOf(kind);
    setWindowTitle(options.caption.isEmpty() ? texts.caption : options.caption);
    setSizeGripEnabled(true);
    folderText_->setObjectName(QStringLiteral("FolderText"));
    list_->setObjectName(QStringLiteral("FileList"));
    status_->setObjectName(QStringLiteral("StatusText"));
    name_->setObjectName(QStringLiteral("NameEdit"));
    filterBox_->setObjectName(QStringLiteral("FilterBox"));

    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("UpButton"));
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(QStringLiteral("Up one level"));
    // Nothing happens at the root or before any folder is shown; Clean folds the "..".
    connect(up, &QToolButton::clicked, this, [this] {
        if (!folder_.isEmpty() && folder_ != QLatin1String("/"))
            Visit(folder_ + QStringLiteral("/.."));
    });

    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    list_->header()->setStretchLastSection(false);
    // Several rows may be selected only in an open dialog asked for multiSelect.
    list_->setSelectionMode(kind == DialogKind::OpenFile && options.multiSelect
                                ? QAbstractItemView::ExtendedSelection
                                : QAbstractItemView::SingleSelection);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &TFileDialog::Selected);
    // A double click works through the row index, as Activated takes one.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Activated(list_->indexOfTopLevelItem(item)); });
    status_->setWordWrap(true);

    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    name_->setCompleter(completer_);
    // textEdited fires on the user's typing only, not on setText, so names put in by Selected or
    // Took do not start completions here.
    connect(name_, &QLineEdit::textEdited, this, &TFileDialog::Complete);

    for (const FileFilter& filter : filters_)
        filterBox_->addItem(filter.name);
    // A new filter refills from the listing already read; nothing is read again.
    connect(filterBox_, &QComboBox::currentIndexChanged, this, &TFileDialog::Fill);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* acceptButton = buttons->addButton(texts.accept, QDialogButtonBox::AcceptRole);
    acceptButton->setObjectName(QStringLiteral("AcceptButton"));
    acceptButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    // accept is overridden, so the accept button starts the look at the typed names instead of
    // closing at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFileDialog::reject);

    auto* layout = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(up);
    top->addWidget(folderText_, 1);
    layout->addLayout(top, 0, 0, 1, 3);
    layout->addWidget(list_, 1, 0, 1, 3);
    layout->addWidget(status_, 2, 0, 1, 3);
    layout->addWidget(new QLabel(texts.name, this), 3, 0);
    layout->addWidget(name_, 3, 1);
    auto* typeLabel = new QLabel(QStringLiteral("Files of type:"), this);
    layout->addWidget(typeLabel, 4, 0);
    layout->addWidget(filterBox_, 4, 1);
    layout->addWidget(buttons, 3, 2, 2, 1);
    // The type row is hidden when there are no filters, as in every folder dialog.
    typeLabel->setVisible(!filters_.isEmpty());
    filterBox_->setVisible(!filters_.isEmpty());
    // Room for the list at 1024 x 768, beside the windows bar.
    resize(620, 420);

    name_->setFocus();
    // An empty start opens in ProgramFolder.
    Visit(options.start.isEmpty() ? ProgramFolder() : options.start);
}

QString TFileDialog::StatusText() const
{
    return status_->text();
}

void TFileDialog::Say(const QString& text)
{
    status_->setText(text);
}

QString TFileDialog::Resolved(const QString& name) const
{
    // A relative name is taken in the folder shown: with folder_ "/d", "../x" becomes "/x".
    return Clean(QDir::isAbsolutePath(name) ? name : folder_ + QLatin1Char('/') + name);
}

void TFileDialog::Visit(const QString& path)
{
    // wanted_ is set before the read so that Took shows only the latest Visit's answer; folder_
    // stays as it was until that answer comes.
    wanted_ = Clean(path);
    folderText_->setText(wanted_);
    list_->clear();
    Say(QStringLiteral("Reading %1 ...").arg(wanted_));
    Read(wanted_);
}

void TFileDialog::Read(const QString& folder)
{
    // A folder asked for again while its reading is awaited waits for that one: no second call on it.
    if (!reading_.insert(folder).second)
        return;
    // Keyed by the folder with the dialog's wait. The callback takes the folder out of reading_
    // first, so one asked later is read again.
    RunBoundedCall(
        this, folder, DialogWaitMs(), [folder] { return VisitPath(folder); },
        [this, folder](CallOutcome outcome, FolderVisit visit) {
            reading_.erase(folder);
            if (outcome == CallOutcome::Answered)
                Took(folder, std::move(visit));
            else
                Unanswered(folder, outcome);
        });
}

void TFileDialog::Took(const QString& asked, FolderVisit visit)
{
    // Copies are taken before visit is moved into read_.
    const QString folder = visit.folder;
    const QString fileName = visit.fileName;
    const bool read = visit.read;
    // A path that names no folder completes nothing: asked again, it is not read again.
    if (folder != asked)
        read_[asked] = FolderVisit{asked, QString(), false, {}};
    read_[folder] = std::move(visit);
    // Answers for an earlier Visit or for a completion folder only fill read_; the view changes
    // only for the folder wanted now.
    if (asked == wanted_) {
        folder_ = folder;
        folderText_->setText(folder_);
        // A file name found in the path does not replace what the user has typed.
        if (!fileName.isEmpty() && name_->text().isEmpty())
            name_->setText(fileName);
        Say(read ? QString() : QStringLiteral("%1: The folder cannot be read.").arg(folder_));
        Fill();
    }
    // The folder just read may be the one the typed text goes through, so the completions are made
    // again.
    if (!name_->text().isEmpty()) {
        Complete();
        if (name_->hasFocus())
            completer_->complete();
    }
}

void TFileDialog::Unanswered(const QString& asked, CallOutcome outcome)
{
    // A late failure for a folder no longer wanted is dropped.
    if (asked != wanted_)
        return;
    // The folder becomes the one shown even unread, so Up and relative names still work from it;
    // its erased listing leaves Fill, Listed and Complete with nothing, and a later Complete reads
    // it again.
    folder_ = asked;
    read_.erase(asked);
    list_->clear();
    Say(asked + QStringLiteral(": ") + NoAnswerReason(outcome, DialogWaitMs()));
}

void TFileDialog::Fill()
{
    list_->clear();
    const auto visit = read_.find(folder_);
    if (visit == read_.end())
        return;
    // The index is kept at zero or more, as currentIndex is -1 for an empty box.
    const FileFilter* filter =
        filters_.isEmpty() ? nullptr : &filters_[std::max(filterBox_->currentIndex(), 0)];
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    for (const FolderEntry& entry : visit->second.entries) {
        // Folders are always listed; files are left out of a folder dialog and when the filter
        // does not match them.
        if (!entry.folder && (kind_ == DialogKind::Folder || (filter && !filter->Matches(entry.name))))
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(NameColumn, entry.name);
        item->setIcon(NameColumn, entry.folder ? folderIcon : fileIcon);
        item->setData(NameColumn, FolderRole, entry.folder);
        if (!entry.folder) {
            item->setText(SizeColumn, locale.formattedDataSize(entry.size));
            item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setText(ModifiedColumn, entry.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        items.append(item);
    }
    list_->addTopLevelItems(items);
}

void TFileDialog::Complete()
{
    const QString text = name_->text();
    // With folder_ "/d" and text "sub/re", typedFolder is "sub/" and the folder is "/d/sub", whose
    // entries come as "sub/report.txt" and "sub/deep/"; with no slash, typedFolder is empty and
    // folder_ is used.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const QString typedFolder = text.left(slash + 1);
    const QString folder = slash < 0 ? folder_ : Resolved(typedFolder);
    const auto visit = read_.find(folder);
    // The folder is read first; Took calls Complete again once it answers.
    if (visit == read_.end()) {
        Read(folder);
        return;
    }
    QStringList names;
    for (const FolderEntry& entry : visit->second.entries)
        if (entry.folder || kind_ != DialogKind::Folder)
            names.append(typedFolder + entry.name + (entry.folder ? QStringLiteral("/") : QString()));
    completions_->setStringList(names);
}

void TFileDialog::Selected()
{
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    // A single row, folder or file, goes in as a bare name; with several, only the files go in,
    // each quoted, and the name field is left alone when all are folders.
    if (items.size() == 1) {
        name_->setText(items.first()->text(NameColumn));
        return;
    }
    QStringList quoted;
    for (const QTreeWidgetItem* item : items)
        if (!item->data(NameColumn, FolderRole).toBool())
            quoted.append(QLatin1Char('"') + item->text(NameColumn) + QLatin1Char('"'));
    if (!quoted.isEmpty())
        name_->setText(quoted.join(QLatin1Char(' ')));
}

void TFileDialog::Activated(int row)
{
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item)
        return;
    // A folder is entered with the name field cleared; a file is accepted with the name Selected
    // already put in the field.
    if (item->data(NameColumn, FolderRole).toBool()) {
        name_->clear();
        Visit(Resolved(item->text(NameColumn)));
    } else {
        accept();
    }
}

QStringList TFileDialog::TypedPaths() const
{
    const QString text = name_->text().trimmed();
    QStringList names;
    // Text like "a.txt" "b.txt" in quotes gives a.txt and b.txt, and text outside the quotes is
    // ignored; text not starting with a quote is one name, spaces included.
    if (text.startsWith(QLatin1Char('"'))) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        for (const QRegularExpressionMatch& match : quoted.globalMatch(text))
            names.append(match.captured(1));
    } else if (!text.isEmpty()) {
        names.append(text);
    }
    QStringList paths;
    for (const QString& name : names)
        paths.append(Resolved(name));
    return paths;
}

bool TFileDialog::Listed(const QStringList& paths, std::vector<PathKind>& kinds) const
{
    // kinds is appended path by path and means something only when true comes back; on false
    // accept looks at the paths on a worker instead.
    const auto visit = read_.find(folder_);
    if (visit == read_.end())
        return false;
    for (const QString& path : paths) {
        // Only names directly in the folder shown are taken from its listing: with folder_ "/d",
        // "/d/a.txt" passes and "/d/sub/a.txt" does not.
        if (Clean(path + QStringLiteral("/..")) != folder_)
            return false;
        const QString name = path.section(QLatin1Char('/'), -1);
        const auto& entries = visit->second.entries;
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const FolderEntry& listed) { return listed.name == name; });
        // A file missing from the listing may have come since: only what is listed is taken from it.
        if (entry == entries.end())
            return false;
        kinds.push_back(entry->folder ? PathKind::Folder : PathKind::File);
    }
    return true;
}

void TFileDialog::accept()
{
    // A second Enter while the look is awaited does nothing.
    if (choosing_)
        return;
    const QStringList paths = TypedPaths();
    if (paths.isEmpty()) {
        // An empty name in a folder dialog chooses the folder shown, even one that gave no answer;
        // in the other kinds it does nothing.
        if (kind_ == DialogKind::Folder && !folder_.isEmpty())
            Choose({folder_});
        return;
    }
    std::vector<PathKind> kinds;
    // A save dialog always goes to the worker, where LookAt adds the default extension and sees
    // whether the file exists now.
    if (kind_ != DialogKind::SaveFile && Listed(paths, kinds)) {
        // Every listed path lies in folder_, whose listing was read, so its folder kind is Folder.
        Decide(paths, kinds, PathKind::Folder);
        return;
    }
    choosing_ = true;
    Say(QStringLiteral("Looking at %1 ...").arg(paths.first()));
    const QString extension = kind_ == DialogKind::SaveFile ? options_.defaultExtension : QString();
    // The look is keyed by the first path and bounded by the same wait; the worker lambda holds
    // its own copies of the paths and the extension.
    RunBoundedCall(
        this, paths.first(), DialogWaitMs(), [paths, extension] { return LookAt(paths, extension); },
        [this, typed = paths.first()](CallOutcome outcome, Looked looked) {
            // Cleared first, so accept works again after a failed look.
            choosing_ = false;
            if (outcome != CallOutcome::Answered) {
                Say(typed + QStringLiteral(": ") + NoAnswerReason(outcome, DialogWaitMs()));
                return;
            }
            Say(QString());
            Decide(looked.paths, looked.kinds, looked.folder);
        });
}

void TFileDialog::Decide(const QStringList& paths, const std::vector<PathKind>& kinds, PathKind folderKind)
{
    // A single folder is chosen in a folder dialog and entered in the others; several paths with a
    // folder among them go on to the checks below.
    if (paths.size() == 1 && kinds.front() == PathKind::Folder) {
        if (kind_ == DialogKind::Folder) {
            Choose(paths);
        } else {
            // A typed folder is entered, as a double click enters a listed one.
            name_->clear();
            Visit(paths.front());
        }
        return;
    }
    // Several names are allowed only in an open dialog with multiSelect.
    if (paths.size() > 1 && !(kind_ == DialogKind::OpenFile && options_.multiSelect)) {
        Say(QStringLiteral("Only one name may be given."));
        return;
    }
    switch (kind_) {
    case DialogKind::Folder:
        // A folder dialog gets here only when its one path is not a folder.
        Say(paths.front() + QStringLiteral(": Folder not found."));
        return;
    case DialogKind::SaveFile:
        // An existing file asks before it is replaced, with No as default; a new file is taken
        // when its folder exists, so "/d/new.txt" with folder "/d" is chosen and "/x/new.txt" with
        // no "/x" says "/x: Folder not found.".
        if (kinds.front() == PathKind::File) {
            if (options_.promptOverwrite &&
                !AskYesNo(windowTitle(),
                          QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(paths.front()),
                          QMessageBox::No))
                return;
        } else if (folderKind != PathKind::Folder) {
            Say(Clean(paths.front() + QStringLiteral("/..")) + QStringLiteral(": Folder not found."));
            return;
        }
        break;
    default:
        // In an open dialog every path must be a file; the first that is not is named and nothing
        // is chosen.
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] != PathKind::File) {
                Say(paths[qsizetype(i)] + QStringLiteral(": File not found."));
                return;
            }
        break;
    }
    Choose(paths);
}

void TFileDialog::Choose(QStringList paths)
{
    selected_ = std::move(paths);
    // selected_ is set before QDialog::accept, so SelectedPaths holds the paths when exec returns
    // Accepted.
    QDialog::accept();
}

} // namespace platform
