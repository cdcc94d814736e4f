// The program's own file and folder dialog on a temporary folder: what it lists, what a typed path does,
// the filters, several files chosen at once, completion, the keys, and a folder on a share that hangs
// (shown as such, never read on the GUI thread, and no wait when the dialog closes).
#include "platform_gui/FileDialog.h"
#include "DialogAnswerer.h"
#include "HungShare.h"
#include "TempFolder.h"
#include "platform/AnswerWait.h"
#include "platform/ShareCalls.h"
#include "platform_gui/DialogStart.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

using namespace platform;

namespace {

// Dialog wait used by the share tests. The expected status texts say "0.3 s", so changing this
// value means changing those strings too.
constexpr int ShortWaitMs = 300;
// Label and pattern pairs separated by "|": index 0 "Media" lets *.mp3 and *.wav through, and
// index 1 "All files" lets everything through. The first test switches FilterBox between them by
// index.
constexpr char MediaFilter[] = "Media|*.mp3;*.wav|All files|*.*";

// Each test gets a fresh TempFolder with the same small tree, so listings and typed paths can be
// compared against fixed expectations.
class FileDialogTest : public ::testing::Test {
protected:
    // Builds music with a.mp3, B.WAV, notes.txt, report.txt, .hidden.mp3 and sub/deep.mp3, plus
    // other/far.mp3. Every expected listing, completion and status below depends on exactly this
    // set.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        // The folders are made first, since QFile::open does not create missing parent folders.
        ASSERT_TRUE(QDir().mkpath(folder.File("music/sub")) && QDir().mkpath(folder.File("other")));
        for (const char* name : {"music/a.mp3", "music/B.WAV", "music/notes.txt", "music/.hidden.mp3",
                                 "music/sub/deep.mp3", "other/far.mp3", "music/report.txt"})
            ASSERT_TRUE(QFile(folder.File(name)).open(QIODevice::WriteOnly));
    }
    // The share fixture lowers the dialog wait with a free function, so it is put back here after
    // every test and a short wait never carries into a later one.
    void TearDown() override { SetDialogWait(AnswerWaitMs); }

    // cleanPath makes these strings match what Folder() and SelectedPaths() return, for example
    // Music() gives ".../music" with no trailing slash, and Music("a.mp3") gives
    // ".../music/a.mp3".
    QString Music(const QString& name = QString()) const
    {
        return QDir::cleanPath(folder.File("music/" + name));
    }

    // A dialog shown at `start`, once it has listed its folder.
    std::unique_ptr<TFileDialog> Shown(DialogKind kind, const QString& start, bool multiSelect = false,
                                       const QString& filter = MediaFilter)
    {
        FileDialogOptions options;
        options.start = start;
        options.filter = filter;
        options.multiSelect = multiSelect;
        // Save dialogs get "txt" as the default extension, so a typed "list" becomes list.txt and
        // "report" lands on the existing report.txt.
        options.defaultExtension = kind == DialogKind::SaveFile ? "txt" : "";
        options.promptOverwrite = kind == DialogKind::SaveFile;
        auto dialog = std::make_unique<TFileDialog>(kind, options);
        dialog->show();
        // Waits for the first look to end, so Folder(), StatusText() and the listing are stable
        // when the caller checks them.
        Settle(*dialog);
        return dialog;
    }
    static void Settle(const TFileDialog& dialog)
    {
        // qWaitFor keeps the event loop turning while it polls, for up to 5 s. EXPECT rather than
        // ASSERT lets the calling test go on and report what it sees.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Looking(); }, 5000))
            << "the dialog's look never ended";
    }
    static QStringList Listed(const TFileDialog& dialog)
    {
        QStringList names;
        // Reads column 0 of FileList's top-level rows in display order, so the expected lists
        // below also check sorting. It assumes the widget exists.
        const auto* list = dialog.findChild<QTreeWidget*>("FileList");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            names.append(list->topLevelItem(row)->text(0));
        return names;
    }
    static QLineEdit* Name(const TFileDialog& dialog) { return dialog.findChild<QLineEdit*>("NameEdit"); }
    // The operator types a name and presses Enter.
    static void Enter(TFileDialog& dialog, const QString& text)
    {
        // Sets the text directly instead of typing it, so no completion popup is involved. Settle
        // follows because a typed path can start a new look.
        Name(dialog)->setText(text);
        QTest::keyClick(Name(dialog), Qt::Key_Return);
        Settle(dialog);
    }

    TempFolder folder;
};

// Folders come before files. The Media filter hides the .txt files, and a leading-dot file is
// never listed, even under "All files".
TEST_F(FileDialogTest, ListsFoldersFirstThenTheFilesTheFilterLetsThrough)
{
    auto open = Shown(DialogKind::OpenFile, Music());
    EXPECT_EQ(open->Folder(), Music());
    EXPECT_EQ(open->StatusText(), "");
    // B.WAV passes the *.wav pattern although its case differs.
    EXPECT_EQ(Listed(*open), QStringList({"sub", "a.mp3", "B.WAV"}));
    open->findChild<QComboBox*>("FilterBox")->setCurrentIndex(1);
    EXPECT_EQ(Listed(*open), QStringList({"sub", "a.mp3", "B.WAV", "notes.txt", "report.txt"}));

    // A Folder dialog lists only folders and hides the filter box.
    auto choose = Shown(DialogKind::Folder, Music());
    EXPECT_EQ(Listed(*choose), QStringList({"sub"}));
    EXPECT_FALSE(choose->findChild<QComboBox*>("FilterBox")->isVisibleTo(choose.get()));

    // A start that names a file opens in its folder with the file's name to hand.
    auto save = Shown(DialogKind::SaveFile, Music("new.txt"));
    EXPECT_EQ(save->Folder(), Music());
    EXPECT_EQ(Name(*save)->text(), "new.txt");

    // Up goes to the temporary folder itself, which holds only the two folders.
    open->findChild<QToolButton*>("UpButton")->click();
    Settle(*open);
    EXPECT_EQ(open->Folder(), QDir::cleanPath(folder.Path()));
    EXPECT_EQ(Listed(*open), QStringList({"music", "other"}));
}

// Each case types into a fresh dialog shown at music. It either accepts with the listed paths or
// stays open with the folder and status given.
TEST_F(FileDialogTest, ATypedPathIsEnteredChosenOrRefusedWithAReason)
{
    struct Case {
        const char* name;
        DialogKind kind;
        QString typed;
        QStringList chosen; // empty: the dialog stays open
        QString folder;     // the folder it then shows
        QString status;     // what it says
    };
    const QString other = QDir::cleanPath(folder.File("other"));
    // A typed file is chosen even when the filter hides it. A folder name is entered in file
    // dialogs but chosen in a Folder dialog. An empty name in a Folder dialog chooses the folder
    // shown. The status names the full path that failed.
    const Case cases[] = {
        {"ListedFile", DialogKind::OpenFile, "a.mp3", {Music("a.mp3")}, Music(), ""},
        {"FileTheFilterHides", DialogKind::OpenFile, "notes.txt", {Music("notes.txt")}, Music(), ""},
        {"FileElsewhere", DialogKind::OpenFile, other + "/far.mp3", {other + "/far.mp3"}, Music(), ""},
        {"RelativeFolder", DialogKind::OpenFile, "sub", {}, Music("sub"), ""},
        {"AbsoluteFolder", DialogKind::OpenFile, other, {}, other, ""},
        {"ParentFolder", DialogKind::SaveFile, "../other", {}, other, ""},
        {"MissingFile",
         DialogKind::OpenFile,
         "gone.mp3",
         {},
         Music(),
         Music("gone.mp3") + ": File not found."},
        {"NewFileGetsTheExtension", DialogKind::SaveFile, "list", {Music("list.txt")}, Music(), ""},
        {"NewFileInAMissingFolder",
         DialogKind::SaveFile,
         "gone/list.txt",
         {},
         Music(),
         Music("gone") + ": Folder not found."},
        {"FolderTyped", DialogKind::Folder, "sub", {Music("sub")}, Music(), ""},
        {"FolderNamedByItsPath", DialogKind::Folder, other, {other}, Music(), ""},
        {"NothingTypedChoosesTheFolderShown", DialogKind::Folder, "", {Music()}, Music(), ""},
        {"FileForAFolder", DialogKind::Folder, "a.mp3", {}, Music(), Music("a.mp3") + ": Folder not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog per case, so a folder entered or a status left by one case cannot leak into
        // the next.
        auto dialog = Shown(c.kind, Music());
        Enter(*dialog, c.typed);
        // Accepted exactly when something was chosen.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, !c.chosen.isEmpty());
        EXPECT_EQ(dialog->SelectedPaths(), c.chosen);
        // Folder and status are only meaningful while the dialog stays open.
        if (c.chosen.isEmpty()) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->Folder(), c.folder);
            EXPECT_EQ(dialog->StatusText(), c.status);
        }
    }
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirst)
{
    // Answers the next two message boxes in order: No the first time, Yes the second.
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectButton(QMessageBox::No);
    dialogs.ExpectButton(QMessageBox::Yes);
    auto dialog = Shown(DialogKind::SaveFile, Music());
    // "report" gets the default .txt, so it names the existing report.txt and triggers the
    // overwrite question.
    Enter(*dialog, "report");
    EXPECT_TRUE(dialog->isVisible()) << "kept open after No";
    Enter(*dialog, "report");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedPaths(), QStringList({Music("report.txt")}));
    ASSERT_EQ(dialogs.Shown().size(), 2);
    EXPECT_EQ(dialogs.Shown()[0].text, Music("report.txt") + " already exists.\nDo you want to replace it?");
    // The question defaults to No, so pressing Enter on it keeps the existing file.
    EXPECT_EQ(dialogs.Shown()[0].defaultButton, QMessageBox::No);
}

TEST_F(FileDialogTest, SeveralFilesAreChosenWhereSeveralMayBe)
{
    // The same two clicks run with and without multiSelect. Rows 1 and 2 are a.mp3 and B.WAV,
    // because row 0 is the folder sub.
    for (const bool multiSelect : {true, false}) {
        SCOPED_TRACE(multiSelect);
        auto dialog = Shown(DialogKind::OpenFile, Music(), multiSelect);
        auto* list = dialog->findChild<QTreeWidget*>("FileList");
        list->setFocus();
        // Click the first file, then Ctrl+click the second, as the operator picks two.
        for (int row : {1, 2})
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              row == 1 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualItemRect(list->topLevelItem(row)).center());
        if (!multiSelect) {
            // Without multiSelect, the Ctrl+click replaces the selection, and the name field
            // follows the last file clicked.
            EXPECT_EQ(list->selectedItems().size(), 1);
            EXPECT_EQ(Name(*dialog)->text(), "B.WAV");
            continue;
        }
        // With several files selected, the name field shows each name in double quotes, separated
        // by a space.
        EXPECT_EQ(Name(*dialog)->text(), "\"a.mp3\" \"B.WAV\"");
        // Return on the list accepts the selection, as Enter in the name field does.
        QTest::keyClick(list, Qt::Key_Return);
        Settle(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->SelectedPaths(), QStringList({Music("a.mp3"), Music("B.WAV")}));
    }
    // Typed in quotes, one of them missing: nothing is chosen.
    auto dialog = Shown(DialogKind::OpenFile, Music(), true);
    // Every quoted name must exist. The status names the first missing one as a full path.
    Enter(*dialog, "\"a.mp3\" \"gone.mp3\"");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->StatusText(), Music("gone.mp3") + ": File not found.");
}

TEST_F(FileDialogTest, TheNameFieldCompletesFromTheFolderItGoesThrough)
{
    auto dialog = Shown(DialogKind::OpenFile, Music());
    QLineEdit* name = Name(*dialog);
    const auto completions = [&] {
        QStringList texts;
        const QAbstractItemModel* model = name->completer()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data().toString());
        return texts;
    };
    name->setFocus();
    QTest::keyClicks(name, "s");
    // Folder entries are offered with a trailing slash, so the completion can go on into them.
    EXPECT_TRUE(completions().contains("sub/"));
    QTest::keyClicks(name, "ub/");
    // Typing through "sub/" makes the dialog look into that folder, so the completions are read
    // only after the look ends.
    Settle(*dialog);
    EXPECT_EQ(completions(), QStringList({"sub/deep.mp3"}));
    name->clear();
    // An absolute prefix is completed with absolute paths from the folder it names.
    QTest::keyClicks(name, folder.File("other/"));
    Settle(*dialog);
    EXPECT_EQ(completions(), QStringList({folder.File("other/far.mp3")}));
}

TEST_F(FileDialogTest, EnterAcceptsEscapeCancelsAndTheNameFieldHasTheFocus)
{
    auto dialog = Shown(DialogKind::OpenFile, Music());
    // The name field has the focus at once, so typing starts without a click.
    EXPECT_EQ(dialog->focusWidget(), Name(*dialog));
    // The dialog must fit a 1024x768 screen, with 60 pixels of height left to spare.
    EXPECT_LE(dialog->minimumSizeHint().width(), 1024);
    EXPECT_LE(dialog->size().height(), 768 - 60);
    QTest::keyClick(Name(*dialog), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());

    dialog = Shown(DialogKind::OpenFile, Music());
    Enter(*dialog, "a.mp3");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

// Same tree, but the temporary folder also holds a share whose reading can be held and released.
class FileDialogOnAShareTest : public FileDialogTest {
protected:
    void SetUp() override
    {
        FileDialogTest::SetUp();
        // The file is made before the share is hung, so it exists but cannot be read until
        // release.
        ASSERT_TRUE(QFile(share.File("h.mp3")).open(QIODevice::WriteOnly));
        // A look the share holds is given up after this: what the dialog then says is seen soon.
        SetDialogWait(ShortWaitMs);
        share.Hang();
        FsHoldFailWatched(EIO);
    }

    // Built from the base fixture's folder, which as a base-class member is constructed first.
    HungShare share{folder.Path()};
};

TEST_F(FileDialogOnAShareTest, AHeldFolderShowsAsSuchAndCostsNoNewThread)
{
    // The folder's own reading is held: the dialog says so once the wait runs out.
    auto dialog = Shown(DialogKind::OpenFile, share.Path());
    EXPECT_EQ(dialog->Folder(), share.Path());
    EXPECT_EQ(dialog->StatusText(), share.Path() + ": No answer in 0.3 s.");
    EXPECT_TRUE(Listed(*dialog).isEmpty());
    // A name typed there is looked at on a worker of its own, and held too.
    Enter(*dialog, "h.mp3");
    EXPECT_EQ(dialog->StatusText(), share.File("h.mp3") + ": No answer in 0.3 s.");
    // A baseline for the count of share calls; the steps up to the next check must add none.
    const long calls = HungShare::AllCalls();
    // Going into the folder again asks nothing of the share while its reading is held.
    dialog->findChild<QToolButton*>("UpButton")->click();
    Settle(*dialog);
    Enter(*dialog, "hung");
    EXPECT_EQ(dialog->StatusText(), share.Path() + ": Still held by an earlier call.");
    EXPECT_EQ(HungShare::AllCalls(), calls) << "a second call on the held folder";
    EXPECT_EQ(HungShare::GuiCalls(), 0) << "the GUI thread read the share";

    // Once the share answers, the same keys go on.
    share.Release();
    // Waits until no call on the share's path is held, before the same keys are tried again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ShareCalls::Held(share.Path()); }, HungShare::HoldLimitMs));
    dialog->findChild<QToolButton*>("UpButton")->click();
    Settle(*dialog);
    Enter(*dialog, "hung");
    EXPECT_EQ(Listed(*dialog), QStringList({"h.mp3"}));
    Enter(*dialog, "h.mp3");
    EXPECT_EQ(dialog->SelectedPaths(), QStringList({share.File("h.mp3")}));
}

TEST_F(FileDialogOnAShareTest, ClosingWhileAReadingIsHeldReturnsAtOnce)
{
    // Each dialog kind is closed while its first look is held on the share.
    for (const DialogKind kind : {DialogKind::OpenFile, DialogKind::SaveFile, DialogKind::Folder}) {
        SCOPED_TRACE(int(kind));
        // A Folder dialog starts at the share folder itself; the file dialogs start at h.mp3
        // inside it.
        const QString start = share.File(kind == DialogKind::Folder ? "" : "h.mp3");
        FileDialogOptions options;
        options.start = start;
        auto dialog = std::make_unique<TFileDialog>(kind, options);
        dialog->show();
        // Waits until a call is actually held, so the close below happens mid-look.
        ASSERT_TRUE(QTest::qWaitFor([] { return HungShare::HeldNow() > 0; }, 5000));
        EXPECT_TRUE(dialog->Looking());
        // The timer covers both reject() and destroying the dialog.
        QElapsedTimer clock;
        clock.start();
        dialog->reject();
        dialog.reset();
        // Far below the share's hold, which a closing that waited for it would last.
        EXPECT_LT(clock.elapsed(), 1000) << "closing waited for the share";
        EXPECT_EQ(HungShare::GuiCalls(), 0);
        // The reading's answer, once the share answers, goes nowhere.
        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([] { return HungShare::HeldNow() == 0; }, HungShare::HoldLimitMs));
        // A short turn of the event loop lets any late answer arrive, so a delivery to the
        // destroyed dialog would show up here.
        QTest::qWait(50);
        // The share is hung again for the next dialog kind.
        share.Hang();
        FsHoldFailWatched(EIO);
    }
}

} // namespace
