/*
 * Runs the combinations window: a tree of one root, its combinations and their themes, kept in
 * step with the combinations file. The constructor wires the tree's callbacks and the model's row
 * signals to Changed, which marks the tree modified and, inside the station, restarts the delayed
 * save. The reload timer and the path watcher both call ReloadFileTimer, which defers while Busy
 * and otherwise looks at the file's stamp on a bounded call. FileLookedAt then reloads when the
 * stamp differs from both the known and the refused version. The quiet_ counter keeps loads and
 * the root's creation from counting as edits, and a check refused while busy is rerun by
 * BusyEnded.
 */
#include "library/Combinations.h"

#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/Strings.h"
#include "foundation_gui/DisplayRoles.h"
#include "library/CombinationsTree.h"
#include "menus/PMEditItem.h"
#include "menus/PMItems.h"
#include "menus/PMPopupMenu.h"
#include "platform/Messages.h"
#include "platform_gui/Dialogs.h"
#include "platform_gui/WindowMenu.h"
#include "playout/TemaData.h"

using namespace library;

// Builds the tree, the popup menu and the path watcher and hands the tree's drag, drop, rename,
// delete and busy hooks to this window; the file itself is first read in DoFirstShow.
TFCombinations::TFCombinations()
    : QMainWindow(nullptr, Qt::Window), TVCombinaciones(new TCombinationsTree(this)),
      PMCombinaciones(new TPMPopupMenu(this)), watch_(new platform::PathWatch(this))
{
    // Set before CreateMenu, which builds each language property path from this name.
    setObjectName(QStringLiteral("FCombinations"));
    platform::RegisterWindow(this, QStringLiteral("TFCombinations"));
    setCentralWidget(TVCombinaciones);
    resize(420, 520);
    TVCombinaciones->Held = &Clipboard;
    TVCombinaciones->CanDrop = [this](const QMimeData& data, bool fromTree, QTreeWidgetItem* target) {
        return CanDrop(data, fromTree, target);
    };
    TVCombinaciones->Drop = [this](const QMimeData& data, bool fromTree, QTreeWidgetItem* target) {
        DropOn(data, fromTree, target);
    };
    TVCombinaciones->OnEdited = [this](TCombiItem* node, const QString& text) { NodeEdited(node, text); };
    TVCombinaciones->OnDeleteKey = [this] { DeleteSelected(); };
    TVCombinaciones->OnBusyEnded = [this] { BusyEnded(); };
    connect(TVCombinaciones, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowPopup(TVCombinaciones->viewport()->mapToGlobal(at)); });
    // Every node added, moved or deleted is an edit, unless a load or the root's creation made it.
    QAbstractItemModel* model = TVCombinaciones->model();
    // Moving a node takes it out and puts it back in, so one move calls Changed twice; that only
    // restarts the save timer again.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Changed(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { Changed(); });
    // CreateMenu needs the tree and the popup menu made in the initialiser list.
    CreateMenu();

    // Each Changed restarts this single shot, so it fires SaveDelayMs after the last edit of a
    // burst: edits at 0, 300 and 600 ms are written once, at 1300 ms.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(SaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { SaveToFile(); });
    TimerReloadFile.setInterval(ReloadIntervalMs);
    connect(&TimerReloadFile, &QTimer::timeout, this, [this] { ReloadFileTimer(); });
    // Ticks from construction on; until CombinationsPath is set, ReloadFileTimer returns at once.
    TimerReloadFile.start();
    // A change the watcher reports is checked at once instead of at the next tick, through the
    // same path as the timer's check.
    connect(watch_, &platform::PathWatch::Changed, this, [this] { ReloadFileTimer(); });
}

// The body runs before any member is destroyed, so the tree and file_ are still there for the last
// write.
TFCombinations::~TFCombinations()
{
    SaveIfModified();
}

// A mode of 0 keeps the default title and frame. Any other mode sets the editor's title and a
// frame with only a caption and a close button.
void TFCombinations::SetRunMode(int mode)
{
    runMode_ = mode;
    if (mode == 0)
        return;
    MainTitle = QStringLiteral("Varnello");
    setWindowTitle(MainTitle + " - " + LangCombinations.GetText(QStringLiteral("combinations")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TFCombinations::showEvent(QShowEvent* event)
{
    // Before the base handler, so the first paint already shows the loaded and coloured tree;
    // later showings pass through the guard.
    DoFirstShow();
    QMainWindow::showEvent(event);
}

void TFCombinations::DoFirstShow()
{
    if (!firstShow_)
        return;
    firstShow_ = false;
    // The language file sits in AppDir: a language of "English" gives AppDir + "English.lng".
    // Translate runs before the title is set, so the title takes the translated word.
    LangCombinations.LanguageFile = AppDir + StationOptions.Language + QStringLiteral(".lng");
    LangCombinations.Translate();
    setWindowTitle(MainTitle + " - " + LangCombinations.GetText(QStringLiteral("combinations")));
    // Inside the station the tree is read from CombinationsPath here. The set-as-main-window
    // command goes both at the end of the popup menu and in the window menu, and both call
    // SetMainWindow(2) only when a handler is set.
    if (runMode_ == 0) {
        TVCombinaciones->setFont(ToQFont(RoleFonts[RoleCombinations]));
        LoadFromFile(CombinationsPath);
        // X11 has no system menu to extend: the command ends the window's own menu.
        PMCombinaciones->Items()->AppendItem(new TPMSeparatorItem(this));
        PMSetMainWindow = AddItem(PMCombinaciones->Items(), "PMSetMainWindow",
                                  LangCombinations.GetText(QStringLiteral("set as main window")), [this] {
                                      if (SetMainWindow)
                                          SetMainWindow(2);
                                  });
        platform::AddWindowMenuItem(this, platform::SC_SETMAINWINDOW, PMSetMainWindow->Caption(), [this] {
            if (SetMainWindow)
                SetMainWindow(2);
        });
    } else {
        InitStandalone();
    }
    // After the load, so a missing or unreadable file still leaves a root to add combinations to.
    EnsureRootNode();
    ApplyColors();
    emit FirstShown();
}

// The root is the first top-level node, which EnsureRootNode creates when the tree is empty.
TCombiItem* TFCombinations::Root() const
{
    return CombiItem(TVCombinaciones->topLevelItem(0));
}

TCombiItem* TFCombinations::FocusedNode() const
{
    return CombiItem(TVCombinaciones->currentItem());
}

// Runs only on an empty tree. The root is made under quiet_, and the flag is cleared because an
// empty tree holds no edits to keep.
void TFCombinations::EnsureRootNode()
{
    if (TVCombinaciones->topLevelItemCount() > 0)
        return;
    ++quiet_;
    TCombiItem* root = NewCombiNode(QStringLiteral("COMBINACIONES"), 0);
    TVCombinaciones->addTopLevelItem(root);
    TVCombinaciones->setCurrentItem(root);
    --quiet_;
    modified_ = false;
}

// Updates stay off while the combinations collapse, so the tree is repainted once rather than once
// per combination.
void TFCombinations::CollapseCombinations()
{
    TCombiItem* root = Root();
    if (!root)
        return;
    TVCombinaciones->setUpdatesEnabled(false);
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        TVCombinaciones->collapseItem(root->child(i));
    TVCombinaciones->setUpdatesEnabled(true);
}

void TFCombinations::ApplyColors()
{
    TVCombinaciones->setFont(ToQFont(RoleFonts[RoleCombinations]));
    QPalette colours = TVCombinaciones->palette();
    colours.setColor(QPalette::Base, platform::ToQColor(RoleColors[RoleCombinations]));
    TVCombinaciones->setPalette(colours);
    TVCombinaciones->ApplyRowHeight();
    TVCombinaciones->viewport()->update();
}

// While quiet_ is above zero (a load or the root's creation) nothing counts as an edit. In the
// editor (run mode other than 0) edits wait for the user's save.
void TFCombinations::Changed()
{
    if (quiet_ > 0)
        return;
    modified_ = true;
    TVCombinaciones->viewport()->update();
    // The station has no save question and runs for days: its edits go to disk by themselves.
    if (runMode_ == 0 && !CombinationsPath.isEmpty())
        saveTimer_.start();
}

// Returns false at once for an empty path, and without touching the tree.
bool TFCombinations::LoadFromFile(const QString& path, bool userAsked)
{
    if (path.isEmpty())
        return false;
    // A new path gets a fresh file object, and the version refused for the old path no longer
    // applies.
    if (file_.Path() != path) {
        file_ = TCombinationsFile(path);
        refused_ = {};
    }
    // The rows the load puts in would otherwise each call Changed and mark the new tree modified.
    ++quiet_;
    const LoadResult result = file_.Load(TVCombinaciones, fileBoundMs_);
    const bool loaded = result.status == LoadStatus::Loaded;
    // The tree now equals the file: the modified and failed flags are cleared and a pending save
    // is stopped, since it would write back what was just read.
    if (loaded) {
        modified_ = false;
        saveFailed_ = false;
        saveTimer_.stop();
        refused_ = {};
        CollapseCombinations();
        toldChanged_ = false;
        emit TreeLoaded();
    } else if (result.status != LoadStatus::Missing) {
        // Kept as it is until it changes: a damaged file is not read again every two seconds.
        refused_ = result.stamp;
        WriteLog(1, 1, -1, -1, -1, result.error);
        // The editor keeps no log: its user always sees the box.
        if (userAsked || runMode_ != 0)
            ShowError(result.error);
    }
    // EnsureRootNode runs after quiet_ is dropped because it raises quiet_ itself.
    --quiet_;
    EnsureRootNode();
    // The watcher follows CombinationsPath, which the call may have just changed.
    WatchFile();
    return loaded;
}

// The pending delayed save is stopped first, so a save made now is not followed by a second one.
bool TFCombinations::SaveToFile(bool userAsked)
{
    saveTimer_.stop();
    if (CombinationsPath.isEmpty())
        return false;
    // As in LoadFromFile, a changed path gets a fresh file object and forgets its refused version.
    if (file_.Path() != CombinationsPath) {
        file_ = TCombinationsFile(CombinationsPath);
        refused_ = {};
    }
    const SaveResult result = file_.Save(TVCombinaciones, fileBoundMs_);
    // On failure modified_ stays set, so SaveIfModified and the station's check try the write
    // again.
    if (!result.ok) {
        // One line per failure, not per retry: the next change, tick and the exit try again.
        if (!saveFailed_)
            WriteLog(1, 1, -1, -1, -1, result.error);
        saveFailed_ = true;
        if (userAsked)
            ShowError(result.error);
        return false;
    }
    // A good write clears the failure streak, so the next failure is logged again.
    saveFailed_ = false;
    modified_ = false;
    refused_ = {};
    toldChanged_ = false;
    // A non-empty backup names where the version written by another program was kept; it is logged
    // in both modes, but shown in a box only in the editor and only when the user asked.
    if (!result.backup.isEmpty()) {
        const QString kept = "The combinations file written by another program is kept as " + result.backup;
        WriteLog(1, 0, -1, -1, -1, kept);
        if (runMode_ != 0 && userAsked)
            ShowError(kept);
    }
    WatchFile();
    return true;
}

void TFCombinations::SaveIfModified()
{
    if (modified_ && !CombinationsPath.isEmpty())
        SaveToFile();
}

// Any true condition makes the reload check wait and set checkWaiting_; BusyEnded reruns it once
// all are false.
bool TFCombinations::Busy() const
{
    // Edits whose files are being read go in by their nodes, which a reload would replace.
    return modal_ > 0 || TVCombinaciones->Dragging() || TVCombinaciones->Editing() ||
           PMCombinaciones->IsOpen() || editReader_.Busy();
}

// Called by whatever ends a busy state; without a check waiting it does nothing.
void TFCombinations::BusyEnded()
{
    // After the handler that ended it has returned: a reload frees the nodes it may still hold.
    if (checkWaiting_ && !Busy())
        QTimer::singleShot(0, this, [this] { ReloadFileTimer(); });
}

// An empty path means no file to follow, so no check runs.
void TFCombinations::ReloadFileTimer()
{
    if (CombinationsPath.isEmpty())
        return;
    if (Busy()) {
        checkWaiting_ = true;
        return;
    }
    checkWaiting_ = false;
    // Inside the station, edits are never reloaded over: a failed write is retried and the check
    // ends. In the editor, modified edits still get one look so the user can be told of a change
    // on disk; after toldChanged_ is set the look is skipped.
    if (modified_) {
        if (saveFailed_ && runMode_ == 0)
            SaveToFile();
        // Unwritten edits are never reloaded over; their save keeps the other version as a backup.
        if (runMode_ == 0 || toldChanged_)
            return;
    }
    // One look at a time: while a look on a slow share has not answered, ticks and watcher calls
    // pass at once.
    if (checking_)
        return;
    checking_ = true;
    // Copied, so the answer is matched against the path that was looked at, not against whatever
    // CombinationsPath is by then.
    const QString path = CombinationsPath;
    platform::RunBoundedCall(
        this, path, fileBoundMs_, [path] { return platform::StampOf(path); },
        [this, path](platform::CallOutcome outcome, const platform::FileStamp& now) {
            checking_ = false;
            if (outcome == platform::CallOutcome::Answered) {
                // Only an answered look goes on to compare versions; any other outcome ends this
                // check.
                FileLookedAt(path, now);
                return;
            }
            // Once a hang: while the look stays held, the checks pass without a word.
            if (outcome == platform::CallOutcome::NoAnswer)
                WriteLog(1, 1, -1, -1, -1,
                         "Combinations file. " + platform::NoAnswerReason(outcome, fileBoundMs_) + ' ' +
                             Quoted(path));
        });
}

// Runs on the answer of a look, so everything is tested again: the path may have changed and the
// window may have become busy or modified in the meantime.
void TFCombinations::FileLookedAt(const QString& path, const platform::FileStamp& now)
{
    // Things moved on during the look: the next check looks again.
    if (path != CombinationsPath)
        return;
    if (Busy()) {
        checkWaiting_ = true;
        return;
    }
    if (modified_) {
        // The editor's user is told once per streak of edits, and only when the disk version is
        // not the one this window read or wrote.
        if (runMode_ != 0 && !toldChanged_ && now != file_.Known()) {
            toldChanged_ = true;
            ShowError(QStringLiteral("The combinations file was changed by another program. Your changes are "
                                     "kept; when you save them, the other version is kept as a backup."));
        }
        return;
    }
    // When file_ tracks another path than the current one, any stamp counts as new and the file is
    // loaded.
    const bool known = file_.Path() == CombinationsPath;
    // Unchanged since the last read or write, or still the damaged version already refused:
    // nothing to do.
    if (known && (now == file_.Known() || (refused_.exists && now == refused_)))
        return;
    if (LoadFromFile(CombinationsPath))
        SetLoadedCaption(true);
}

// A reload that replaced the tree adds " - RECARGADO!" to the title; false gives the plain title.
void TFCombinations::SetLoadedCaption(bool reloaded)
{
    setWindowTitle(MainTitle + " - " + LangCombinations.GetText(QStringLiteral("combinations")) +
                   (reloaded ? QStringLiteral(" - RECARGADO!") : QString()));
}

void TFCombinations::WatchFile()
{
    watch_->Watch(CombinationsPath);
}

void TFCombinations::ShowError(const QString& text)
{
    // Through Modal, so the reload check waits while the box is open.
    Modal([&] { platform::ShowMessage(text); });
}

// Looks only at the root's direct children, and compares names regardless of case: "Morning"
// matches "MORNING".
bool TFCombinations::CombinationExists(const QString& name) const
{
    const TCombiItem* root = Root();
    if (!root)
        return false;
    for (int i = 0; i < root->childCount(); ++i)
        if (const TCombiItem* node = CombiItem(root->child(i));
            node && node->Data.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A blank name adds nothing and returns false. Each file entry becomes a theme appended as the
// last child, in list order, with the duration the list holds; no file is read.
bool TFCombinations::AddCombinationFromList(const QString& name, const QList<TTemaData>& list)
{
    EnsureRootNode();
    TCombiItem* combination = AddCombination(name);
    if (!combination)
        return false;
    // Line-in and label entries name no file: only file entries become themes.
    for (const TTemaData& entry : list)
        if (entry.Kind == 0 && !entry.FileName.isEmpty())
            AddTheme(combination, entry.FileName, entry.Duration, false);
    return true;
}
