// The combinations window's popup menu and what its commands, the drops and the renames do to the tree.
#include "audioinfo/FileDataLater.h"
#include "audioinfo/FolderListing.h"
#include "audioinfo/OFileData.h"
#include "foundation/General.h"
#include "foundation_gui/WindowHelpers.h"
#include "library/CombiDragRules.h"
#include "library/Combinations.h"
#include "library/CombinationsTree.h"
#include "library/SearchFiles.h"
#include "library/ThemeInfo.h"
#include "library/TreeRoutines.h"
#include "menus/PMEditItem.h"
#include "menus/PMItems.h"
#include "menus/PMPopupMenu.h"
#include "platform/Random.h"
#include "platform_gui/Dialogs.h"
#include "platform_gui/WindowStack.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/QueueMimeTypes.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <optional>

using namespace library;

namespace {

// Pairs of caption and patterns, separated by '|', handed to the file dialog of AddThemes.
const QString MediaFilter = QStringLiteral(
    "All media files (*.mp3,*.wav,*.ogg,*.wma)|*.mp3;*.wav;*.ogg;*.wma|MP3 files (*.mp3)|*.mp3|WAV files "
    "(*.wav)|*.wav|OGG files (*.ogg)|*.ogg|WMA files (*.wma)|*.wma|All files (*.*)|*.*");

// The iterator walks in pre-order from top and goes on past its subtree, so the loop stops at the
// first item IsAncestorNode does not place under top.
void ExpandSubtree(QTreeWidgetItem* top)
{
    for (QTreeWidgetItemIterator it(top); *it && IsAncestorNode(top, *it); ++it)
        (*it)->setExpanded(true);
}

// Takes the node out of its place, keeping its subtree; it goes back in with insertChild.
QTreeWidgetItem* Detach(QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node->parent();
    // A top-level node has no parent: it stays where it is and the result is null. Taking a child
    // out emits rowsRemoved, which marks the tree changed.
    return parent ? parent->takeChild(parent->indexOfChild(node)) : nullptr;
}

// Runs on a worker: each path is read for its duration, and the list keeps the order of paths.
QList<TThemeFile> ReadThemeFiles(const QStringList& paths)
{
    QList<TThemeFile> themes;
    for (const QString& path : paths)
        themes.append({path, TOFileData::Create(path, true)->Duration});
    return themes;
}

} // namespace

// Every entry is named, so the language file can reach its caption through the name. The item that
// was clicked is not passed on to click.
TPMItem* TFCombinations::AddItem(TPMCustomItem* parent, const char* name, const QString& caption,
                                 std::function<void()> click)
{
    auto* item = new TPMItem(this);
    item->setObjectName(QLatin1String(name));
    item->SetCaption(caption);
    item->OnClick = [click = std::move(click)](TPMCustomItem*) { click(); };
    parent->AppendItem(item);
    return item;
}

// Three entries per submenu, named from the submenu: under "PMThemesEmit" they are
// "PMThemesEmit1", "PMThemesEmit2" and "PMThemesEmit3". Each calls EmitSelected, which sends to
// channel 1.
void TFCombinations::AddEmitItems(TPMSubmenuItem* submenu)
{
    // One playout channel exists: channels 2 and 3 stay hidden.
    for (int channel = 1; channel <= 3; ++channel) {
        TPMItem* item =
            AddItem(submenu, "", QStringLiteral("To channel %1").arg(channel), [this] { EmitSelected(); });
        item->setObjectName(submenu->objectName() + QString::number(channel));
        item->SetVisible(channel == 1);
    }
}

// The two submenus group the commands on combinations and on themes. Visibility is set here only
// for the clipboard entries and the emit channels; PMCombinacionesPopup decides the rest each time
// the menu opens.
void TFCombinations::CreateMenu()
{
    TPMRootItem* root = PMCombinaciones->Items();
    auto submenu = [this](TPMCustomItem* parent, const char* name, const QString& caption) {
        auto* item = new TPMSubmenuItem(this);
        item->setObjectName(QLatin1String(name));
        item->SetCaption(caption);
        parent->AppendItem(item);
        return item;
    };
    auto separator = [this](TPMCustomItem* parent) { parent->AppendItem(new TPMSeparatorItem(this)); };

    PMCombinations = submenu(root, "PMCombinations", QStringLiteral("Combinations"));
    PMCombinationsNew = new TPMEditItem(this);
    PMCombinationsNew->setObjectName(QStringLiteral("PMCombinationsNew"));
    PMCombinationsNew->SetCaption(QStringLiteral("New"));
    PMCombinationsNew->SetEditCaption(QStringLiteral("New"));
    PMCombinationsNew->SetEditWidth(120);
    // accept follows whether a combination was added, so a blank name is refused.
    PMCombinationsNew->OnAcceptText = [this](TPMItemViewer*, QString& text, bool& accept) {
        accept = NewCombination(text);
    };
    PMCombinations->AppendItem(PMCombinationsNew);
    PMCombinationsDelete =
        AddItem(PMCombinations, "PMCombinationsDelete", "Delete", [this] { DeleteSelected(); });
    PMCombinationsEmit = submenu(PMCombinations, "PMCombinationsEmit", QStringLiteral("Emit"));
    AddEmitItems(PMCombinationsEmit);
    PMCombinationsRandom =
        AddItem(PMCombinations, "PMCombinationsRandom", "Random", [this] { RandomSelected(); });

    PMThemes = submenu(root, "PMThemes", QStringLiteral("Themes"));
    PMThemesCUE = AddItem(PMThemes, "PMThemesCUE", "CUE", [this] { CUESelected(); });
    PMThemesAdd = AddItem(PMThemes, "PMThemesAdd", "Add theme", [this] { AddThemes(); });
    PMThemesAddDirectory =
        AddItem(PMThemes, "PMThemesAddDirectory", "Add directory", [this] { AddDirectory(); });
    PMThemesDelete = AddItem(PMThemes, "PMThemesDelete", "Delete", [this] { DeleteSelected(); });
    PMThemesSearch = AddItem(PMThemes, "PMThemesSearch", "Search", [] {
        if (FSearchFiles)
            platform::BringForward(FSearchFiles);
    });
    PMThemesEmit = submenu(PMThemes, "PMThemesEmit", QStringLiteral("Emit"));
    AddEmitItems(PMThemesEmit);
    separator(PMThemes);
    PMThemesInformation =
        AddItem(PMThemes, "PMThemesInformation", "Information", [this] { InformationSelected(); });
    separator(root);
    PMCut = AddItem(root, "PMCut", "Cut", [this] { CopySelected(1); });
    PMPaste = AddItem(root, "PMPaste", "Paste", [this] { PMPasteClick(); });
    PMCopy = AddItem(root, "PMCopy", "Copy", [this] { CopySelected(0); });
    PMUnselect = AddItem(root, "PMUnselect", "Unselect", [this] { UnselectClick(); });
    // Hidden until PMCombinacionesPopup shows them.
    for (TPMItem* held : {PMCut, PMPaste, PMCopy, PMUnselect})
        held->SetVisible(false);
    separator(root);
    PMShowCombinationsOnly =
        AddItem(root, "PMShowCombinationsOnly", "Show combinations only", [this] { CollapseCombinations(); });
    PMExpandAll = AddItem(root, "PMExpandAll", "Expand all", [this] { TVCombinaciones->expandAll(); });
    PMCollapseAll =
        AddItem(root, "PMCollapseAll", "Collapse all", [this] { TVCombinaciones->collapseAll(); });
    separator(root);
    PMReloadAll = AddItem(root, "PMReloadAll", "Reload from disk", [this] { ReloadFromDisk(); });
    PMSaveToDisk = AddItem(root, "PMSaveToDisk", "Save to disk", [this] { SaveToDisk(); });
    // Only an opening whose sender is the popup menu itself refreshes the entries.
    PMCombinaciones->OnPopup = [this](QObject* sender) {
        if (sender == PMCombinaciones)
            PMCombinacionesPopup();
    };
    // Every entry's caption comes from the language file, the edit label of "New" too.
    for (const TPMCustomItem* entry : findChildren<TPMCustomItem*>()) {
        if (entry->objectName().isEmpty())
            continue;
        const QString path = objectName() + u'.' + entry->objectName();
        LangCombinations.Properties.append(path + QStringLiteral(".Caption"));
        if (qobject_cast<const TPMEditItem*>(entry) != nullptr)
            LangCombinations.Properties.append(path + QStringLiteral(".EditCaption"));
    }
}

void TFCombinations::ShowPopup(const QPoint& at)
{
    // The open menu makes Busy true, so a check that came in meanwhile is deferred; once Popup has
    // returned, BusyEnded reruns it if the menu is closed by then.
    PMCombinaciones->Popup(at.x(), at.y());
    BusyEnded();
}

void TFCombinations::PMCombinacionesPopup()
{
    // New's edit starts empty at each opening, so a name typed earlier and not accepted is not
    // offered again.
    PMCombinationsNew->SetText({});
    const TCombiItem* focused = FocusedNode();
    // PopupItems decides from the previous flags and four facts: the focused node's kind (-1 with
    // none), the run mode, the clipboard's kind (-1 when empty) and how many nodes are selected.
    popupItems_ = PopupItems(popupItems_, {focused ? focused->Data.Kind : -1, runMode_,
                                           Clipboard.IsEmpty() ? -1 : Clipboard.Kind(),
                                           int(TVCombinaciones->Selections().size())});
    const TCombiPopupItems& show = popupItems_;
    PMCombinations->SetVisible(show.Combinations);
    PMCombinationsNew->SetVisible(show.New);
    PMCombinationsDelete->SetVisible(show.CombinationsDelete);
    PMCombinationsEmit->SetVisible(show.CombinationsEmit);
    PMCombinationsRandom->SetVisible(show.Random);
    PMThemes->SetVisible(show.Themes);
    PMThemesCUE->SetVisible(show.CUE);
    PMThemesAdd->SetVisible(show.AddTheme);
    PMThemesAddDirectory->SetVisible(show.AddDirectory);
    PMThemesDelete->SetVisible(show.ThemesDelete);
    PMThemesEmit->SetVisible(show.ThemesEmit);
    PMThemesInformation->SetVisible(show.Information);
    PMCut->SetVisible(show.Cut);
    PMPaste->SetVisible(show.Paste);
    PMCopy->SetVisible(show.Copy);
    PMUnselect->SetVisible(show.Unselect);
}

TCombiItem* TFCombinations::AddCombination(const QString& name)
{
    // A name of spaces only, such as "   ", is refused like an empty one.
    if (name.trimmed().isEmpty())
        return nullptr;
    EnsureRootNode();
    TCombiItem* root = Root();
    // Kind 1 under the root; it becomes the only current node, so the next "Add theme" goes into
    // it.
    TCombiItem* node = NewCombiNode(name, 1);
    root->addChild(node);
    node->setExpanded(true);
    TVCombinaciones->clearSelection();
    TVCombinaciones->setCurrentItem(node);
    return node;
}

bool TFCombinations::NewCombination(const QString& name)
{
    return AddCombination(name) != nullptr;
}

// Kind 2. first puts it at index 0, otherwise at the end; the insertion itself marks the tree
// changed.
TCombiItem* TFCombinations::AddTheme(QTreeWidgetItem* parent, const QString& path, int64_t duration,
                                     bool first)
{
    TCombiItem* node = NewCombiNode(path, 2, duration);
    if (first)
        parent->insertChild(0, node);
    else
        parent->addChild(node);
    return node;
}

void TFCombinations::AddThemesLater(const TCombiItem& target, bool first,
                                    std::function<QList<TThemeFile>()> read)
{
    // The id, not the node, outlives the read: the node may be deleted or the tree reloaded before
    // the worker answers.
    const uint64_t id = target.Id();
    editReader_.Run(std::move(read), [this, id, first](const QList<TThemeFile>& themes) {
        // The node may have gone while its files were read.
        if (TCombiItem* node = FindNodeById(TVCombinaciones, id)) {
            QList<QTreeWidgetItem*> added;
            for (const TThemeFile& theme : themes)
                added.append(NewCombiNode(theme.path, 2, theme.duration));
            // One insertion, one relayout, however many files there are.
            if (first) {
                node->insertChildren(0, added);
                node->setExpanded(true);
            } else {
                node->addChildren(added);
                ExpandSubtree(node);
            }
        }
        // The read has ended whether or not the node was found, so a check that waited for it may
        // now run.
        BusyEnded();
    });
}

void TFCombinations::AddThemes()
{
    // The node focused when the command was chosen receives the files.
    const TCombiItem* target = FocusedNode();
    if (!target)
        return;
    platform::FileDialogOptions options;
    options.start = AppDir;
    options.filter = MediaFilter;
    options.multiSelect = true;
    // Through Modal, so the reload check waits while the dialog is open; an empty list means the
    // dialog was cancelled.
    QStringList paths = Modal([&] { return platform::OpenFiles(options); });
    if (paths.isEmpty())
        return;
    // The last chosen comes first: each is added as the last child, from the last to the first.
    std::reverse(paths.begin(), paths.end());
    AddThemesLater(*target, false, [paths] { return ReadThemeFiles(paths); });
}

void TFCombinations::AddDirectory()
{
    const TCombiItem* target = FocusedNode();
    if (!target)
        return;
    // An empty folder means the dialog was cancelled.
    const QString folder =
        Modal([&] { return BrowseForFolder(QStringLiteral("Selecciona un Directorio"), AppDir); });
    if (folder.isEmpty())
        return;
    // Runs on the worker: the folder's files come with the name and duration the listing read, and
    // are appended in the listing's order.
    AddThemesLater(*target, false, [folder] {
        FolderFileList files;
        LoadFolderFiles(folder, files);
        QList<TThemeFile> themes;
        for (const FolderFile& file : files)
            themes.append({file.Data->FileName, file.Data->Duration});
        return themes;
    });
}

void TFCombinations::DeleteSelected()
{
    const std::vector<TCombiItem*> nodes = TVCombinaciones->SelectedNodes();
    if (nodes.empty())
        return;
    // The question lists the names in reverse of selection order, each quoted on its own line.
    QString names;
    bool root = false;
    for (auto node = nodes.crbegin(); node != nodes.crend(); ++node) {
        names += '"' + (*node)->Data.Name + "\"\n";
        root = root || (*node)->parent() == nullptr;
    }
    // When any selected node is top-level, nothing is deleted at all, not even the other selected
    // nodes.
    if (root) {
        const QString text =
            LangCombinations.GetText(QStringLiteral("you can not delete combinations root node"));
        Modal([&] { platform::ShowMessage(text); });
        return;
    }
    const QString question = "Vas a eliminar \n" + names + "\n ¿Estás seguro?";
    if (!Modal([&] { return platform::AskYesNo(QGuiApplication::applicationDisplayName(), question); }))
        return;
    // The question was modal: a node may have gone meanwhile, so the ids are looked up again.
    const std::vector<TCombiItem*> still = TVCombinaciones->SelectedNodes();
    // Deleting a node takes its subtree with it and emits rowsRemoved, which marks the tree
    // changed.
    for (auto node = still.crbegin(); node != still.crend(); ++node)
        delete *node;
}

void TFCombinations::EmitSelected()
{
    // Without channel 1 there is nowhere to send, so nothing is sent.
    if (!FChannel1)
        return;
    const std::vector<TCombiItem*> nodes = TVCombinaciones->SelectedNodes();
    QList<TAddRequest> requests;
    // A theme is sent as itself, a combination as its direct themes in tree order; any other node
    // adds nothing. A combination of three themes gives three requests.
    for (auto node = nodes.crbegin(); node != nodes.crend(); ++node) {
        if ((*node)->Data.Kind == 2) {
            requests.append({(*node)->Data.Name, 1});
            continue;
        }
        if ((*node)->Data.Kind != 1)
            continue;
        for (int i = 0; i < (*node)->childCount(); ++i)
            if (const TCombiItem* theme = CombiItem((*node)->child(i)); theme && theme->Data.Kind == 2)
                requests.append({theme->Data.Name, 1});
    }
    // Read on the channel's worker and appended in this order; a file that cannot be read is logged.
    FChannel1->AddItemsLater(std::move(requests));
}

// Each selected node's children are shuffled with repaints off, so the tree is redrawn once.
void TFCombinations::RandomSelected()
{
    TVCombinaciones->setUpdatesEnabled(false);
    for (TCombiItem* node : TVCombinaciones->SelectedNodes()) {
        // Position 0 holds the last child; the array keeps its nodes while they move in the tree.
        TMatTreeNodes children;
        for (int i = node->childCount() - 1; i >= 0; --i)
            children.push_back(node->child(i));
        const int count = int(children.size());
        // For each position p, the child there is swapped with the one at the position
        // platform::Random(count) picks; a node without children has count 0 and is left as it is.
        for (int p = 0; p < count; ++p)
            SwapTreeNodes(TVCombinaciones, children[size_t(p)], children[size_t(platform::Random(count))]);
    }
    TVCombinaciones->setUpdatesEnabled(true);
}

void TFCombinations::CUESelected()
{
    const std::vector<TCombiItem*> nodes = TVCombinaciones->SelectedNodes();
    // The player stops what it plays and plays nothing for a name that is no file.
    if (nodes.empty() || !FCUEPlayer)
        return;
    // Only the first selected node plays.
    FCUEPlayer->PlayFile(nodes.front()->Data.Name);
}

void TFCombinations::InformationSelected()
{
    const std::vector<TCombiItem*> nodes = TVCombinaciones->SelectedNodes();
    if (nodes.empty())
        return;
    // The name is read on a worker. A bad status is shown in a box; otherwise the information
    // window is filled and shown through Modal, so the reload check waits while it is open.
    infoReader_.Read(nodes.front()->Data.Name, [this](const TOFileData& data) {
        QString status;
        if (data.GetStatus(status) != FileStatusOk) {
            ShowError(status);
            return;
        }
        if (!FThemeInfo)
            return;
        FThemeInfo->ShowFileData(data);
        Modal([] { FThemeInfo->ShowModal(); });
    });
}

// The clipboard holds ids, not nodes, and takes the focused node's kind as the kind of everything
// held. operation is 0 for copy, 1 for cut.
void TFCombinations::CopySelected(int operation)
{
    const TCombiItem* focused = FocusedNode();
    if (!focused)
        return;
    const std::vector<uint64_t> ids = TVCombinaciones->Selections();
    // The count goes to SetContent before the ids are copied into Items.
    Clipboard.SetContent(focused->Data.Kind, operation, int(ids.size()));
    std::copy(ids.begin(), ids.end(), Clipboard.Items.begin());
    // Repainted, so the nodes held can be shown marked.
    TVCombinaciones->viewport()->update();
}

// A paste goes onto the focused node; with none, nothing happens and the clipboard is kept.
void TFCombinations::PMPasteClick()
{
    TCombiItem* target = FocusedNode();
    if (!target)
        return;
    const int32_t kind = target->Data.Kind;
    for (const uint64_t id : TMatHTreeItems(Clipboard.Items)) {
        TCombiItem* held = FindNodeById(TVCombinaciones, id);
        if (!held)
            continue; // deleted or reloaded since it was cut or copied
        const int32_t heldKind = held->Data.Kind;
        // A theme on a theme stops the whole paste at once, before the clipboard is cleared, so
        // its content is kept.
        if (heldKind == 2 && kind == 2)
            return;
        // A theme onto a combination: a cut moves the node to its first child, a copy goes in as a
        // plain copy. A combination onto the root is copied as a combination and becomes current.
        // Any other pair is skipped.
        if (heldKind == 2 && kind == 1) {
            if (Clipboard.Operation() == 1)
                target->insertChild(0, Detach(held));
            else
                CopyTreeNode(TVCombinaciones, held, target, CopyMode::Plain);
            ExpandSubtree(held);
        } else if (heldKind == 1 && kind == 0) {
            QTreeWidgetItem* copy = CopyTreeNode(TVCombinaciones, held, target, CopyMode::Combination);
            if (!copy)
                continue;
            TVCombinaciones->clearSelection();
            TVCombinaciones->setCurrentItem(copy);
            ExpandSubtree(copy);
        }
    }
    // Reached only when the loop ends, so the content of a finished cut or copy is pasted only
    // once.
    Clipboard.Clear();
    TVCombinaciones->viewport()->update();
}

void TFCombinations::UnselectClick()
{
    Clipboard.Clear();
    TVCombinaciones->viewport()->update();
}

void TFCombinations::ReloadFromDisk()
{
    // true marks the call as asked for by the user, so a failure is shown in a box as well as
    // logged.
    LoadFromFile(CombinationsPath, true);
}

void TFCombinations::SaveToDisk()
{
    // Asked for by the user as well, so a failed write is shown in a box and not only logged.
    SaveToFile(true);
}

bool TFCombinations::CanDrop(const QMimeData& data, bool fromTree, QTreeWidgetItem* target) const
{
    TDragSource source = TDragSource::Other;
    // Checked in this order: the tree's own nodes count only when the drag comes from the tree,
    // then the search list, then a folder page; anything else is Other.
    if (fromTree && data.hasFormat(QLatin1String(CombinationNodesMimeType)))
        source = TDragSource::Tree;
    else if (data.hasFormat(QLatin1String(SearchFilesMimeType)))
        source = TDragSource::SearchList;
    else if (data.hasFormat(QLatin1String(FolderFilesMimeType)))
        source = TDragSource::FolderPage;
    return DragAccepts(DragCaseOf(source, TVCombinaciones->currentItem(), target));
}

void TFCombinations::DropOn(const QMimeData& data, bool fromTree, QTreeWidgetItem* target)
{
    // Checked again, as a drop may come without a matching check.
    if (!CanDrop(data, fromTree, target))
        return;
    if (fromTree) {
        const TCombiItem* focused = FocusedNode();
        // The move depends on the kinds of the focused node and of the target; None drops nothing.
        const TDropMove move = DropMoveFor(focused->Data.Kind, CombiItem(target)->Data.Kind);
        if (move == TDropMove::None)
            return;
        // Only nodes of the focused node's kind move. As first child each is put at index 0, so A
        // then B end as B, A. Before the target each goes right before it, so A, B stay in that
        // order.
        for (TCombiItem* node : TVCombinaciones->SelectedNodes()) {
            // A node is never placed before itself, nor inside its own subtree.
            if (node->Data.Kind != focused->Data.Kind || IsAncestorNode(node, target))
                continue;
            Detach(node);
            if (move == TDropMove::FirstChild) {
                target->insertChild(0, node);
                node->setExpanded(true);
            } else {
                // A moved combination opens itself; a theme placed before the target opens the
                // target instead.
                target->parent()->insertChild(target->parent()->indexOfChild(target), node);
                (node->Data.Kind == 1 ? node : target)->setExpanded(true);
            }
        }
        return;
    }
    // The dropped files keep their order at the top.
    if (data.hasFormat(QLatin1String(SearchFilesMimeType))) {
        // Empty paths are dropped; the rest are read on the worker and go in first, in their
        // order.
        QStringList paths = DecodeSearchFiles(data);
        paths.removeAll(QString());
        AddThemesLater(*CombiItem(target), true, [paths] { return ReadThemeFiles(paths); });
        return;
    }
    // A page's files come with what the page read of them.
    const QList<TTemaData> items = DecodeFolderFiles(data);
    // Walked from the end with each put first, so [a, b, c] ends as a, b, c at the top.
    for (auto item = items.crbegin(); item != items.crend(); ++item)
        AddTheme(target, item->FileName, item->Duration, true);
    target->setExpanded(true);
}

void TFCombinations::NodeEdited(TCombiItem* node, const QString& text)
{
    // An edit that leaves the text unchanged is ignored.
    if (!node || text == node->text(0))
        return;
    const int32_t kind = node->Data.Kind;
    // Combinations are renamed at once with no file to check. The root (kind 0) falls through both
    // tests and keeps its name.
    if (kind == 1 && !text.trimmed().isEmpty()) // as New refuses an empty name
        Rename(*node, text, 0);
    if (kind != 2)
        return;
    const uint64_t id = node->Id();
    // A file's length, or none when the name is no file.
    editReader_.Run(
        [text] { return QFileInfo(text).isFile() ? std::optional(GetFileDuration(text)) : std::nullopt; },
        [this, id, text](std::optional<int64_t> duration) {
            // Asked only when the new name is no file. Answering yes keeps the node as it was;
            // answering no keeps the new name with a length of 0.
            const bool restore = !duration && Modal([] {
                return platform::AskYesNo(QGuiApplication::applicationDisplayName(),
                                          "El fichero renombrado no existe. ¿Deseas dejarlo como estaba?");
            });
            // The node may have gone while the file was read or the question was open.
            if (TCombiItem* renamed = FindNodeById(TVCombinaciones, id); renamed && !restore)
                Rename(*renamed, text, duration.value_or(0));
            BusyEnded();
        });
}

void TFCombinations::Rename(TCombiItem& node, const QString& text, int64_t duration)
{
    // Both the shown text and the stored name change; only a theme's duration is replaced.
    node.setText(0, text);
    node.Data.Name = text;
    if (node.Data.Kind == 2)
        node.Data.Duration = duration;
    // Called here because a text change inserts and removes no rows, and those rows signals are
    // all the constructor hooks to Changed.
    Changed();
}
