// What the folders window's popup menu does on the active page.
#include "foundation/General.h"
#include "foundation/Options.h"
#include "foundation_gui/WindowHelpers.h"
#include "library/Folders.h"
#include "library/SearchFiles.h"
#include "library/TabFolder.h"
#include "library/ThemeInfo.h"
#include "menus/PMEditItem.h"
#include "menus/PMItems.h"
#include "menus/PMMRUList.h"
#include "platform_gui/Dialogs.h"
#include "platform_gui/PageControl.h"
#include "platform_gui/WindowStack.h"
#include "playout/CUEPlayer.h"

#include <QGuiApplication>

namespace {

// A folder is stored as a settings key: a key with "=", a leading ";" or "[", or blanks at either end
// would read back as another key, a comment or a section.
bool StorableAsKey(const QString& folder)
{
    // For example, "a=b", ";x", "[x]" and " Music" are all refused; the last because trimming
    // changes it.
    return !folder.contains(u'=') && !folder.startsWith(u';') && !folder.startsWith(u'[') &&
           folder.trimmed() == folder;
}

bool Confirmed(const QString& text)
{
    return platform::AskYesNo(QGuiApplication::applicationDisplayName(), text);
}

} // namespace

// Null when no page is active or the active page is not a folder page; every caller checks for
// this before going on.
TTabFolder* TFFolders::ActivePage() const
{
    return qobject_cast<TTabFolder*>(PC->ActivePage());
}

void TFFolders::PMFoldersPopup()
{
    TTabFolder* page = ActivePage();
    // The first page, at index 0, can never be renamed.
    PMFolderRename->SetVisible(page != nullptr && PC->ActivePageIndex() != 0);
    if (page)
        PMFolderRename->SetText(page->Caption());
    // The list is emptied and refilled from the active page on each popup; otherwise the folders
    // of earlier pages would pile up, and MRUListDirsClick would be offered folders the page does
    // not hold.
    MRUListDirs->Items().Clear();
    PMFolderDeleteDirectory->SetVisible(page != nullptr && page->FolderCount() > 0);
    if (page)
        for (const QString& folder : page->Folders())
            MRUListDirs->Add(folder);
    // The check marks show what is in effect: the settings set the flags after the menu was made.
    PMFoldersLookTabsMultiline->SetChecked(PC->MultiLine());
    PMFoldersLookDisplayThemeTags->SetChecked(StationOptions.ShowTags);
    PMFoldersLookDisplayFileExtensions->SetChecked(StationOptions.ShowExtension);
}

void TFFolders::PMFoldersThemeCUEClick()
{
    const TTabFolder* page = ActivePage();
    // Acts only when exactly one file is selected; the current item index is the one played.
    if (!page || page->SelCount() != 1 || !FCUEPlayer)
        return;
    if (const TOFileData* file = page->GetFileData(page->ItemIndex()))
        FCUEPlayer->PlayFile(file->FileName);
}

void TFFolders::PMFolderNewAcceptText(QString& text, bool& accept)
{
    // An empty name is refused and no page is made.
    accept = !text.isEmpty();
    if (!accept)
        return;
    auto* page = new TTabFolder(1, PC, text);
    // A new page looks like the loaded ones at once.
    page->SetColumns(StationOptions.FolderColumns);
    ApplyFonts();
    // Switches to the new page so the user lands on it.
    PC->SetActivePageIndex(PC->IndexOf(page));
}

void TFFolders::PMFolderRenameAcceptText(QString& text, bool& accept)
{
    TTabFolder* page = ActivePage();
    // Refused when there is no folder page or the page rejects the name.
    accept = page != nullptr && page->Rename(text);
}

void TFFolders::PMFolderDeleteClick()
{
    TTabFolder* page = ActivePage();
    if (!page)
        return;
    const QString jingles = QStringLiteral("JINGLES");
    // The comparison is exact, so only a page captioned exactly "JINGLES" is protected.
    if (page->Caption() == jingles) {
        platform::ShowMessage(LangFolders.GetText(QStringLiteral("no_delete_folder")) + ' ' + jingles);
        return;
    }
    if (!Confirmed(LangFolders.GetText(QStringLiteral("ok_to_delete_folder")) + QStringLiteral(" \r\n") +
                   page->Caption()))
        return;
    delete page;
    // The sections are numbered by position: after a deletion only a full save names them rightly.
    SaveFolders();
}

void TFFolders::PMFolderSelectAllClick()
{
    if (TTabFolder* page = ActivePage())
        page->SelectAll();
}

QString TFFolders::BrowseFolder() const
{
    return BrowseForFolder(LangFolders.GetText(QStringLiteral("choose one directory")), AppDir);
}

void TFFolders::PMFolderInsertDirectoryClick()
{
    TTabFolder* page = ActivePage();
    if (!page)
        return;
    const QString folder = BrowseFolder();
    // Cancelling the browse dialog does nothing. An unstorable folder is reported, while a folder
    // that is already listed is silently skipped.
    if (folder.isEmpty())
        return;
    if (!StorableAsKey(folder)) {
        platform::ShowMessage(LangFolders.GetText(QStringLiteral("folder_not_storable")) + ' ' + folder);
        return;
    }
    // Paths that differ only by case count as the same folder, so "/Music" is not added beside
    // "/music".
    if (page->Folders().contains(folder, Qt::CaseInsensitive))
        return;
    // Listed at once, so the same folder is not inserted twice while its files are being read.
    page->AddFolder(folder);
    LoadFolderInto(page->Token(), folder);
}

void TFFolders::MRUListDirsClick(const QString& folder)
{
    TTabFolder* page = ActivePage();
    if (!page || !Confirmed(LangFolders.GetText(QStringLiteral("ok_to_delete_folder")) +
                            QStringLiteral(" \r\n") + folder))
        return;
    page->RemoveFolder(folder);
    // The page is reloaded by its position so that the removed folder's files disappear.
    ReloadFolder(PC->IndexOf(page));
}

void TFFolders::PMCarpetasAparienciaPestanyasClick(int tag)
{
    using platform::TTabPosition;
    static constexpr TTabPosition sides[] = {TTabPosition::tpTop, TTabPosition::tpBottom,
                                             TTabPosition::tpLeft, TTabPosition::tpRight};
    // Tags 1 to 4 select top, bottom, left and right (tag 3 gives sides[2], left), tag 5 toggles
    // multiline, and any other tag does nothing.
    if (tag >= 1 && tag <= 4) {
        PC->SetTabPosition(sides[tag - 1]);
    } else if (tag == 5) {
        PC->SetMultiLine(!PC->MultiLine());
        PMFoldersLookTabsMultiline->SetChecked(PC->MultiLine());
    }
}

void TFFolders::PMCarpetasAparienciaColumnasClick(int columns)
{
    // Stored in the options as well, so pages made later start with the same count.
    StationOptions.FolderColumns = columns;
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->SetColumns(columns);
}

void TFFolders::PMFoldersLookDisplayThemeTagsClick()
{
    // The option is shared by all pages, so every page is refreshed, not only the active one.
    StationOptions.ShowTags = !StationOptions.ShowTags;
    PMFoldersLookDisplayThemeTags->SetChecked(StationOptions.ShowTags);
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->Refresh();
}

void TFFolders::PMFoldersLookDisplayFileExtensionsClick()
{
    StationOptions.ShowExtension = !StationOptions.ShowExtension;
    PMFoldersLookDisplayFileExtensions->SetChecked(StationOptions.ShowExtension);
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->Refresh();
}

void TFFolders::PMFoldersThemeInformationClick()
{
    const TTabFolder* page = ActivePage();
    if (!page || page->SelCount() != 1 || !FThemeInfo)
        return;
    if (const TOFileData* file = page->GetFileData(page->ItemIndex())) {
        FThemeInfo->ShowFileData(*file);
        // Blocks until the information window is closed.
        FThemeInfo->ShowModal();
    }
}

void TFFolders::PMFoldersThemeSearchClick()
{
    if (FSearchFiles)
        platform::BringForward(FSearchFiles);
}

void TFFolders::EmitSelectedFiles(const TChannelCalls& channel)
{
    const TTabFolder* page = ActivePage();
    if (!page)
        return;
    QStringList selected;
    // The selection comes back as index strings, which are turned back into file positions.
    page->GetSelected(selected);
    QList<TAddRequest> requests;
    for (const QString& index : selected) {
        const TOFileData* file = page->GetFileData(index.toInt());
        requests.append({file->FileName, file->Keep});
    }
    // StopAtRefusal is true: the channel's first refusal ends the batch.
    channel.AddItemsLater(std::move(requests), {.FromSearch = false, .StopAtRefusal = true, .Done = {}});
}

void TFFolders::EmitDirectory(const TChannelCalls& channel)
{
    // Only the folder is picked here. The first function builds the requests from the folder's
    // files, and the second hands them to the channel it captured by copy.
    const QString folder = BrowseFolder();
    if (folder.isEmpty())
        return;
    lister_.Run(
        [folder] {
            FolderFileList files;
            LoadFolderFiles(folder, files);
            QList<TAddRequest> requests;
            for (const FolderFile& file : files)
                requests.append({file.Data->FileName, file.Data->Keep});
            return requests;
        },
        [channel](QList<TAddRequest> requests) {
            channel.AddItemsLater(std::move(requests),
                                  {.FromSearch = false, .StopAtRefusal = true, .Done = {}});
        });
}
