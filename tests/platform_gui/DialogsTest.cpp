/*
 * Exercises message boxes, input boxes, file and folder dialogs and toolkit filters through
 * ScriptedDialogAnswerer. The answerer hands out its queued answers one per shown dialog, in the
 * order they were queued, and records each request in Shown() so a test can check caption, icon,
 * buttons, start and options. A newer answerer takes over from an older one while it lives. An
 * answerer reports a failure for a dialog it did not expect, one of another kind, or answers left
 * unused. With no answerer at all, showing a box ends the process.
 */
#include "platform_gui/Dialogs.h"
#include "platform_gui/FileFilters.h"

#include "DialogAnswerer.h"
#include "TempFolder.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(Dialogs, MessageBoxesAreRecordedAndAnswered)
{
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectButton(QMessageBox::No);
    dialogs.ExpectButton(QMessageBox::Yes);
    dialogs.ExpectButton(QMessageBox::Retry);

    // Answered No, so AskYesNo gives false; the default button this call uses is not checked.
    EXPECT_FALSE(AskYesNo("Sonvela Zodu", "Ok to exit?"));
    // The third argument becomes the box's default button, as the record at index 1 shows.
    EXPECT_TRUE(AskYesNo("Sonvela Zodu", "Ok to exit?", QMessageBox::No));
    // The answer wins over the default button: Retry comes back although Cancel is the default.
    EXPECT_EQ(MessageBox("Media Error", "Right media DLLs was not loaded", QMessageBox::Warning,
                         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel),
              QMessageBox::Retry);

    ASSERT_EQ(dialogs.Shown().size(), 3);
    const DialogRequest& question = dialogs.Shown()[1];
    EXPECT_EQ(question.kind, DialogKind::MessageBox);
    EXPECT_EQ(question.caption, "Sonvela Zodu");
    EXPECT_EQ(question.text, "Ok to exit?");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    const DialogRequest& box = dialogs.Shown()[2];
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.defaultButton, QMessageBox::Cancel);
}

TEST(Dialogs, ShowMessageHasTheApplicationNameAsCaption)
{
    // Cleared again at the end so later tests do not inherit the caption.
    QGuiApplication::setApplicationDisplayName("Sonvela Zodu");
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectButton(QMessageBox::Ok);
    ShowMessage("There are already one instance running");
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Sonvela Zodu");
    EXPECT_EQ(dialogs.Shown()[0].buttons, QMessageBox::Ok);
    QGuiApplication::setApplicationDisplayName(QString());
}

TEST(Dialogs, InputBoxKeepsTheValueOnCancel)
{
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectInput("new text");
    dialogs.ExpectCancel();

    // InputQuery writes the value only when the box is accepted; on cancel it returns false and
    // leaves it as it was.
    QString value = "old";
    EXPECT_TRUE(InputQuery("Rename", "Name:", value));
    EXPECT_EQ(value, "new text");
    EXPECT_FALSE(InputQuery("Rename", "Name:", value));
    EXPECT_EQ(value, "new text");

    ASSERT_EQ(dialogs.Shown().size(), 2);
    EXPECT_EQ(dialogs.Shown()[0].kind, DialogKind::Input);
    EXPECT_EQ(dialogs.Shown()[0].text, "Name:");
    EXPECT_EQ(dialogs.Shown()[0].value, "old");
    // The second box starts from the value the first one wrote.
    EXPECT_EQ(dialogs.Shown()[1].value, "new text");
}

TEST(Dialogs, FileAndFolderDialogs)
{
    // The dialogs open where they start when it answers.
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.File("music")));
    const QString music = folder.File("music"), home = folder.Path();
    ScriptedDialogAnswerer dialogs;
    // The answerer hands these paths back as given; nothing checks that they exist.
    dialogs.ExpectPaths({"/music/a.mp3", "/music/b.ogg"});
    dialogs.ExpectPaths({"/tmp/report.txt"});
    dialogs.ExpectPaths({"/music"});
    dialogs.ExpectCancel();
    dialogs.ExpectCancel();

    FileDialogOptions open;
    open.caption = "Open";
    open.start = music;
    // Filters are written as name and pattern pairs split by '|', patterns split by ';'.
    open.filter = "Audio|*.mp3;*.ogg";
    open.multiSelect = true;
    EXPECT_EQ(OpenFiles(open), QStringList({"/music/a.mp3", "/music/b.ogg"}));

    FileDialogOptions save;
    save.filter = "Text files|*.txt|All files|*.*";
    save.defaultExtension = "txt";
    save.promptOverwrite = true;
    EXPECT_EQ(SaveFile(save), "/tmp/report.txt");
    EXPECT_EQ(ChooseFolder("choose one directory", home), "/music");
    // A cancelled dialog gives an empty list or string.
    EXPECT_TRUE(OpenFiles(open).isEmpty());
    EXPECT_TRUE(ChooseFolder("choose one directory", home).isEmpty());

    ASSERT_EQ(dialogs.Shown().size(), 5);
    EXPECT_EQ(dialogs.Shown()[0].kind, DialogKind::OpenFile);
    EXPECT_TRUE(dialogs.Shown()[0].multiSelect);
    // A file dialog's record keeps its start folder in value.
    EXPECT_EQ(dialogs.Shown()[0].value, music);
    EXPECT_EQ(dialogs.Shown()[1].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogs.Shown()[1].defaultExtension, "txt");
    EXPECT_TRUE(dialogs.Shown()[1].promptOverwrite);
    EXPECT_EQ(dialogs.Shown()[2].kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.Shown()[2].caption, "choose one directory");
    EXPECT_EQ(dialogs.Shown()[2].value, home);
}

TEST(Dialogs, AFileDialogToldNoStartOpensInTheFolderLastUsed)
{
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.File("music")) && QDir().mkpath(folder.File("reports")));
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectPaths({folder.File("music/a.mp3")});
    dialogs.ExpectCancel();
    dialogs.ExpectPaths({folder.File("reports/r.txt")});
    dialogs.ExpectCancel();
    dialogs.ExpectCancel();

    FileDialogOptions insert;
    insert.caption = "Insert File";
    OpenFiles(insert);
    OpenFiles(insert);
    FileDialogOptions save;
    SaveFile(save);
    // Trace: the first dialog answers music/a.mp3, so the second opens in music; SaveFile, told no
    // start, also opens in music and answers reports/r.txt, so the last open dialog starts in
    // reports.
    OpenFiles(insert);
    // A folder dialog is always told where to start, and changes nothing.
    ChooseFolder("choose one directory", folder.File("music"));

    ASSERT_EQ(dialogs.Shown().size(), 5);
    EXPECT_EQ(dialogs.Shown()[1].value, folder.File("music"));
    EXPECT_EQ(dialogs.Shown()[2].value, folder.File("music"));
    EXPECT_EQ(dialogs.Shown()[3].value, folder.File("reports"));
}

TEST(Dialogs, ToolkitFiltersMatchTheirPatterns)
{
    // The name with no patterns is dropped, leaving 4 filters of 5 names; the space before *.ogg
    // is trimmed.
    const QList<FileFilter> filters = ParseFileFilters(
        "Audio|*.mp3;*.wav; *.ogg|Text files|*.txt|All files|*.*|Name without patterns||Other|x?.dat");
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0].name, "Audio");
    EXPECT_EQ(filters[3].name, "Other");
    struct Case {
        const char* name;
        bool audio, text, all, other;
    };
    // Matching ignores case (SONG.WAV), '?' stands for one character (x12.dat fails), and a
    // pattern must cover the whole name (song.mp3.part fails).
    const Case cases[] = {
        {"song.mp3", true, false, true, false}, {"SONG.WAV", true, false, true, false},
        {"a.ogg", true, false, true, false},    {"notes.txt", false, true, true, false},
        {"README", false, false, true, false},  {"x1.dat", false, false, true, true},
        {"x12.dat", false, false, true, false}, {"song.mp3.part", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filters[0].Matches(c.name), c.audio);
        EXPECT_EQ(filters[1].Matches(c.name), c.text);
        EXPECT_EQ(filters[2].Matches(c.name), c.all);
        EXPECT_EQ(filters[3].Matches(c.name), c.other);
    }
    EXPECT_TRUE(ParseFileFilters("").isEmpty());
}

TEST(DialogAnswerer, FailsOnUnexpectedWrongKindAndUnusedAnswers)
{
    // An unexpected box is answered Cancel and reported with its caption and text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogAnswerer dialogs;
            EXPECT_EQ(
                MessageBox("c", "surprise", QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel),
                QMessageBox::Cancel);
        },
        "Unexpected message box \"c\": \"surprise\"");
    // A yes/no box met by an input answer gives false and a wrong-kind failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogAnswerer dialogs;
            dialogs.ExpectInput("text");
            EXPECT_FALSE(AskYesNo("c", "question"));
        },
        "another kind of dialog");
    // Answers still queued when the answerer goes out of scope are reported then.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogAnswerer dialogs;
            dialogs.ExpectButton(QMessageBox::Yes);
        },
        "1 expected dialog(s) never shown");
}

TEST(DialogAnswerer, AnswerersStackAndUninstall)
{
    // While inner lives it answers everything; outer records only the box shown after inner is
    // gone.
    ScriptedDialogAnswerer outer;
    outer.ExpectButton(QMessageBox::Ok);
    {
        ScriptedDialogAnswerer inner;
        inner.ExpectButton(QMessageBox::Yes);
        EXPECT_TRUE(AskYesNo("c", "inner"));
    }
    EXPECT_EQ(MessageBox("c", "outer"), QMessageBox::Ok);
    ASSERT_EQ(outer.Shown().size(), 1);
    EXPECT_EQ(outer.Shown()[0].text, "outer");
}

TEST(DialogsDeathTest, ABoxNobodyCanAnswerEndsTheTestInsteadOfHanging)
{
    // The threadsafe style runs the death statement in a freshly started child, so removing the
    // answerer there leaves this process's answerer in place.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test main keeps an answerer for unexpected boxes; take it away to reach the last guard.
    EXPECT_DEATH(
        {
            platform::InstallDialogAnswerer(nullptr);
            ShowMessage("nobody answers");
        },
        "shown with no answerer installed");
}
