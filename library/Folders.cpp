/*
 * Builds the folder pages from the settings sections and gives their folders to a TFolderLoader as
 * one job per page. The loader's callbacks, wired in the constructor, find their page again by
 * token, so a page deleted meanwhile receives nothing. Only one load runs at a time: a load,
 * reload or single-folder read asked for meanwhile is queued in waiting_ and run from LoadEnded.
 * LoadFolders puts the start-up page's job first, and PageRead plays that page as soon as its job
 * is read. Saving writes each page by index and erases the sections left beyond the last page.
 */
#include "library/Folders.h"

#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/SettingsWriter.h"
#include "foundation/Strings.h"
#include "foundation_gui/DisplayRoles.h"
#include "foundation_gui/ListRowPainter.h"
#include "library/Message.h"
#include "library/TabFolder.h"
#include "menus/PMItems.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform_gui/KeyboardHook.h"
#include "platform_gui/KeyboardHookLibrary.h"
#include "platform_gui/PageControl.h"
#include "platform_gui/WindowMenu.h"
#include "playout/Channel1.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The page that plays at start-up, by its exact caption.
constexpr char StartupPage[] = "STARTUP";

// Section names take the index with no separator: index 3 gives "Folder3", and
// FolderDirsSection(3) gives "FolderDirs3".
QString FolderSection(int index)
{
    return QStringLiteral("Folder") + QString::number(index);
}

QString FolderDirsSection(int index)
{
    return QStringLiteral("FolderDirs") + QString::number(index);
}

// A folder kept without a leading "/" (or old drive) lies in the program folder.
QString Resolved(const QString& folder)
{
    return platform::IsAbsolutePath(folder) ? folder : JoinPath(AppDir, folder);
}

} // namespace

// Each call captures the channel by reference, so the returned calls must not outlive the channel
// window.
TChannelCalls ChannelCallsOf(TFChannel1& channel)
{
    return {
        [&channel](const TOFileData& file, uint8_t keep) { return channel.Queue().AddFileData(file, keep); },
        [&channel](QList<TAddRequest> requests, TAddBatchOptions options) {
            channel.AddItemsLater(std::move(requests), std::move(options));
        },
        [&channel](int index) { channel.PlayItemAt(index); }};
}

TFFolders::TFFolders() : PC(new platform::TPageControl(this))
{
    setObjectName(QStringLiteral("FFolders"));
    platform::RegisterWindow(this, QStringLiteral("TFFolders"));
    PC->setObjectName(QStringLiteral("PC"));
    PC->SetTabHeight(20);
    PC->SetMultiLine(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PC);
    resize(600, 400);
    CreateMenu();
    InstallKeyboardHook();
    qApp->installEventFilter(this);

    loader_.OnProcessing = [this](const QString& name) { ShowProgress(processingText_ + ' ' + name); };
    loader_.OnAdding = [this](const QString& folder) { ShowProgress(addingText_ + ' ' + folder); };
    // Files whose token matches no page, because the page was deleted since its job was made, are
    // dropped.
    loader_.OnFiles = [this](uint64_t token, FolderFileList&& files) {
        if (TTabFolder* page = PageOf(token))
            page->AddFiles(std::move(files));
    };
    // The log line gives the loader's reason, worded with the bound in force, and the folder
    // quoted.
    loader_.OnPassedOver = [this](const QString& folder, platform::CallOutcome why) {
        WriteLog(1, 1, -1, -1, -1,
                 "Reading folder. " + platform::NoAnswerReason(why, loader_.FolderBound()) +
                     " Passed over: " + Quoted(folder));
    };
    loader_.OnPageRead = [this](uint64_t token) { PageRead(token); };
    loader_.OnFinished = [this] { LoadEnded(); };
}

TFFolders::~TFFolders()
{
    RemoveKeyboardHook();
    loader_.Cancel();
}

void TFFolders::DoFirstShow()
{
    // firstShow_ makes the set-up run once, whether it is reached from showEvent or called
    // directly at start-up.
    if (!firstShow_)
        return;
    firstShow_ = false;
    LangFolders.LanguageFile = AppDir + StationOptions.Language + QStringLiteral(".lng");
    LangFolders.Translate();
    setWindowTitle(MainTitle + " - " + LangFolders.GetText(QStringLiteral("Folders")));
    // Only one playout channel exists.
    for (TPMItem* other : {PMFilesEmitChannel2, PMFilesEmitChannel3, PMDirEmitChannel2, PMDirEmitChannel3})
        other->SetVisible(false);
    PMFoldersSetMainWindow->SetCaption(LangFolders.GetText(QStringLiteral("set as main window")));
    platform::AddWindowMenuItem(this, platform::SC_SETMAINWINDOW, PMFoldersSetMainWindow->Caption(), [this] {
        if (SetAsMainWindow)
            SetAsMainWindow();
    });
    PC->SetTabHeight(20);
    // Read before LoadFolders, which uses it to put the start-up page's job first.
    playStartup_ = StationOptions.PlayAtStartup;
    LoadFolders();
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->SetColumns(StationOptions.FolderColumns);
    PC->SetActivePageIndex(0);
    ApplyFonts();
}

void TFFolders::showEvent(QShowEvent* event)
{
    DoFirstShow();
    QWidget::showEvent(event);
}

bool TFFolders::WaitTurn(std::function<void()> request)
{
    // True means the request was queued and the caller must return; LoadEnded calls it again, and
    // this time no load runs, so it falls through.
    if (!loader_.Running())
        return false;
    waiting_.push_back(std::move(request));
    return true;
}

void TFFolders::LoadFolders()
{
    if (WaitTurn([this] { LoadFolders(); }))
        return;
    ShowProgress({});
    QList<TFolderJob> jobs;
    if (SettingsIni) {
        const platform::IniReadPass pass(*SettingsIni);
        // The first missing or empty name ends the list, so a page after a gap in the numbering is
        // never created.
        for (int n = 0;; ++n) {
            const QString name = SettingsIni->ReadString(FolderSection(n), QStringLiteral("name"), {});
            if (name.isEmpty())
                break;
            // The page exists at once, before any of its files are read; its token, not its index,
            // names it to the loader.
            auto* page = new TTabFolder(n, PC, name);
            for (const QString& folder : SettingsIni->ReadSection(FolderDirsSection(n)))
                page->AddFolder(Resolved(folder));
            jobs.append({page->Token(), name, page->Folders()});
        }
    }
    // The page to play at start-up is read first: no other page, on a share or not, keeps it off the air.
    if (playStartup_) {
        const auto startup = std::find_if(jobs.begin(), jobs.end(), [](const TFolderJob& job) {
            return job.Name == QLatin1String(StartupPage);
        });
        if (startup != jobs.end())
            std::rotate(jobs.begin(), startup, startup + 1);
    }
    // Set before the files arrive: names and folders are already on the pages, which is all
    // SaveFolders writes.
    pagesLoaded_ = true;
    Start(jobs, true);
}

void TFFolders::ReloadFolder(int pageIndex)
{
    TTabFolder* page = Page(pageIndex);
    if (!page)
        return;
    // The queued request holds the token, not the index, and finds the page's index again when it
    // runs, since pages may be deleted meanwhile.
    const uint64_t token = page->Token();
    if (WaitTurn([this, token] {
            if (TTabFolder* waiting = PageOf(token))
                ReloadFolder(PC->IndexOf(waiting));
        }))
        return;
    ShowProgress({});
    page->ClearItems();
    QStringList folders;
    for (const QString& folder : page->Folders())
        folders.append(Resolved(folder));
    Start({{token, {}, folders}}, false);
}

void TFFolders::LoadFolderInto(uint64_t pageToken, const QString& folder)
{
    if (WaitTurn([this, pageToken, folder] { LoadFolderInto(pageToken, folder); }))
        return;
    // Checked after the wait, because the page may be gone by the time the queued request runs.
    if (!PageOf(pageToken))
        return;
    ShowProgress({});
    Start({{pageToken, {}, {folder}}}, false);
}

void TFFolders::ReloadActiveFolder()
{
    ReloadFolder(PC->ActivePageIndex());
}

void TFFolders::Start(QList<TFolderJob> jobs, bool allPages)
{
    // The texts are read once a load: the language file is opened at every look-up.
    processingText_ = LangFolders.GetText(QStringLiteral("processing"));
    addingText_ = LangFolders.GetText(QStringLiteral("adding"));
    // Marks a load of all pages, so LoadEnded emits FoldersLoaded for LoadFolders only, not for a
    // reload.
    loadingAll_ = allPages;
    loader_.Start(std::move(jobs));
}

void TFFolders::PageRead(uint64_t token)
{
    const TTabFolder* page = PageOf(token);
    // Cleared before playing, so a later reload of the start-up page does not play it again.
    if (!playStartup_ || !page || page != StartupFolder())
        return;
    playStartup_ = false;
    PlayStartupFolder(Channel);
}

void TFFolders::LoadEnded()
{
    // std::exchange reads the flag and clears it in one step, ready for the next load.
    const bool allPages = std::exchange(loadingAll_, false);
    if (allPages) {
        // Every page is read: with no start-up page there is nothing to play.
        playStartup_ = false;
        emit FoldersLoaded();
    }
    if (waiting_.empty()) {
        CloseProgress();
        return;
    }
    // Only the oldest request runs here; when it starts a load, that load's end runs the next one.
    const std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
}

void TFFolders::SaveFolders(SettingsWriter& writer)
{
    // Without this guard, a save before the pages exist would see zero pages and the loop below
    // would erase every saved section.
    if (!pagesLoaded_)
        return;
    const int count = PageCount();
    for (int i = 0; i < count; ++i) {
        const TTabFolder* page = Page(i);
        writer.WriteString(FolderSection(i), QStringLiteral("name"), page->Caption());
        // The folders section is erased before its keys are written, so a folder removed from the
        // page does not linger.
        writer.EraseSection(FolderDirsSection(i));
        for (const QString& folder : page->Folders())
            writer.WriteString(FolderDirsSection(i), folder, {});
    }
    if (!SettingsIni)
        return;
    // Reads the settings file as it stands: with Folder0 to Folder4 saved and three pages now,
    // Folder3, Folder4 and their FolderDirs sections are erased, and the loop stops at Folder5,
    // which has no name.
    for (int n = count; !SettingsIni->ReadString(FolderSection(n), QStringLiteral("name"), {}).isEmpty();
         ++n) {
        writer.EraseSection(FolderSection(n));
        writer.EraseSection(FolderDirsSection(n));
    }
}

void TFFolders::SaveFolders()
{
    SettingsWriter writer(SettingsIni.get());
    SaveFolders(writer);
    writer.Commit();
    writer.LogFailures();
}

void TFFolders::EraseFolderSections(int pageIndex)
{
    SettingsWriter writer(SettingsIni.get());
    writer.EraseSection(FolderSection(pageIndex));
    writer.EraseSection(FolderDirsSection(pageIndex));
    writer.Commit();
    writer.LogFailures();
}

void TFFolders::ClearFolders()
{
    // The load is cancelled first, so no callback reaches a page that is about to be deleted.
    loader_.Cancel();
    waiting_.clear();
    loadingAll_ = false;
    for (int i = PageCount() - 1; i >= 0; --i)
        delete PC->Page(i);
    // Until the pages are loaded again there is nothing to save in their place.
    pagesLoaded_ = false;
    CloseProgress();
}

void TFFolders::ApplyFonts()
{
    // One height that fits the fonts of all five roles, so every kind of row shares it.
    const int height = ListItemHeight(
        {RoleFolders, RoleFoldersCopied, RoleFoldersCut, RoleFoldersSelected, RoleFoldersInfo});
    for (int i = 0; i < PageCount(); ++i) {
        TFolderListView* list = Page(i)->List();
        list->setFont(ToQFont(RoleFonts[RoleFolders]));
        QPalette colours = list->palette();
        colours.setColor(QPalette::Base, platform::ToQColor(RoleColors[RoleFolders]));
        list->setPalette(colours);
        list->SetItemHeight(height);
    }
    PC->update();
}

TOFileData* TFFolders::GetIndicativo(int& index, bool randomPick, bool selectedOnly) const
{
    const TTabFolder* page = Page(0);
    if (!page)
        return nullptr;
    QStringList selected;
    if (selectedOnly)
        page->GetSelected(selected);
    const int count = selectedOnly ? int(selected.size()) : page->ItemCount();
    if (count == 0)
        return nullptr;
    // With 5 files: an index of 7 is clamped to 4 and then stepped to 3; an index of 0 steps to -1
    // and wraps to 4. The index steps even when the pick is random.
    if (index > count - 1)
        index = count - 1;
    if (--index < 0)
        index = count - 1;
    const int pick = randomPick ? platform::Random(count) : index;
    // With selectedOnly, each selected entry is an item number in text form, turned back into an
    // int.
    return page->GetFileData(selectedOnly ? selected[pick].toInt() : pick);
}

TTabFolder* TFFolders::StartupFolder() const
{
    for (int i = 0; i < PageCount(); ++i)
        if (TTabFolder* page = Page(i); page->Caption() == QLatin1String(StartupPage))
            return page;
    return nullptr;
}

void TFFolders::PlayStartupFolder(const TChannelCalls& channel)
{
    const TTabFolder* page = StartupFolder();
    if (!page)
        return;
    bool taken = false;
    for (int item = 0; item < page->ItemCount(); ++item) {
        const TOFileData* file = page->GetFileData(item);
        // The append is called before taken is tested, so every file is appended even after one
        // has been taken.
        taken = channel.AddFileData(*file, file->Keep) >= 0 || taken;
    }
    if (taken)
        channel.PlayItemAt(0);
}

int TFFolders::PageCount() const
{
    return PC->PageCount();
}

TTabFolder* TFFolders::Page(int index) const
{
    return qobject_cast<TTabFolder*>(PC->Page(index));
}

TTabFolder* TFFolders::PageOf(uint64_t token) const
{
    // Linear search by token; null when the page was deleted.
    for (int i = 0; i < PageCount(); ++i)
        if (TTabFolder* page = Page(i); page && page->Token() == token)
            return page;
    return nullptr;
}

void TFFolders::ShowProgress(const QString& text)
{
    // Without an FMessage window, progress is simply not shown.
    if (!FMessage)
        return;
    FMessage->SetText(text);
    FMessage->show();
}

void TFFolders::CloseProgress()
{
    if (FMessage)
        FMessage->hide();
}
