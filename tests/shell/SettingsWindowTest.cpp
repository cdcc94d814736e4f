// The settings window's pages on the running station: mute boxes, launchers, language, log, skins,
// the values of the first showing and the items that hand addresses to the desktop.
#include "StationFixture.h"

#include "DesktopCatcher.h"
#include "FsHold.h"
#include "controls/LXButton.h"
#include "controls/LXListBox.h"
#include "controls/LXSpeedButton.h"
#include "controls/LbButton.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation_gui/DisplayRoles.h"
#include "library/Combinations.h"
#include "library/CombinationsTree.h"
#include "library/Folders.h"
#include "library/SearchFiles.h"
#include "library/TabFolder.h"
#include "menus/PMEditItem.h"
#include "menus/PMItems.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/QueueListView.h"
#include "playout/StationIdMenu.h"
#include "shell/Clock.h"
#include "shell/FontsColorsChoose.h"
#include "shell/Main.h"
#include "shell/WindowsBar.h"
#include "skin/SkinData.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <optional>

namespace {

class SettingsWindowTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        WriteProgramFile("nologin.txt", "");
    }

    // A shell script that creates the marker file when it runs.
    QString WriteScript(const QString& name, const QString& marker) const
    {
        const QString path = folder.File(name);
        QDir().mkpath(QFileInfo(path).path());
        WriteProgramFile(name, QStringLiteral("#!/bin/sh\necho ran > '%1'\n").arg(marker).toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    int LaunchErrorsShown() const
    {
        int count = 0;
        for (const platform::DialogRequest& box : dialogs.Shown())
            count += box.text == "Error launching the external application" ? 1 : 0;
        return count;
    }
};

// Rows run in order and each one starts from the state the row before left, so the boxes are
// unchecked again before the next tag is tried. Tag 0 drives the hour beep (checked clears
// BeepActive), tag 4 the pre-listen player's volume (checked gives 0, unchecked brings back the
// stored 35), and tag 1 channel 1's volume. Tags 2, 3, 5 and -2 change none of the three values.
TEST_F(SettingsWindowTest, MuteBoxesReachTheirWindowsByTag)
{
    // beepactive=1 and volume=35 are the values the unchecked rows expect to come back to.
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nbeepactive=1\r\n[cue]\r\nvolume=35\r\n");
    struct Row {
        int tag;
        bool checked;
        bool beepActive;
        int cueVolume;
        bool channelSilent;
    };
    // Tags 2 and 3 name channels that are never created; other tags name nothing.
    const Row rows[] = {{0, true, false, 35, false}, {0, false, true, 35, false}, {4, true, true, 0, false},
                        {4, false, true, 35, false}, {1, true, true, 35, true},   {1, false, true, 35, false},
                        {2, true, true, 35, false},  {3, true, true, 35, false},  {5, true, true, 35, false},
                        {-2, true, true, 35, false}};
    RunStation({AtFirstShowEnd([&] {
        // Channel 1's volume is taken before any box is touched, so an unchecked tag-1 row is
        // compared with this exact value rather than a guess.
        const int channelVolume = FChannel1->Playback().Volume();
        // A zero volume here would make muting channel 1 impossible to tell apart from not muting
        // it.
        ASSERT_GT(channelVolume, 0);
        for (const Row& row : rows) {
            FMain->CBSilenciarCanalesClick(row.tag, row.checked);
            EXPECT_EQ(StationOptions.BeepActive, row.beepActive) << "tag " << row.tag << " " << row.checked;
            EXPECT_EQ(FCUEPlayer->Playback().Volume(), row.cueVolume)
                << "tag " << row.tag << " " << row.checked;
            EXPECT_EQ(FChannel1->Playback().Volume(), row.channelSilent ? 0 : channelVolume)
                << "tag " << row.tag << " " << row.checked;
        }
        // The boxes themselves carry the tags.
        FMain->CBHourSignals->click();
        EXPECT_FALSE(StationOptions.BeepActive);
        FMain->CBCUE->click();
        EXPECT_EQ(FCUEPlayer->Playback().Volume(), 0);
    })});
}

// Launcher 1 has a stored command and starts at once. Launchers 2 and 3 have none, so an error box
// comes first, then a file chooser whose pick is stored and started. Launcher 4's stored program
// does not exist, and cancelling the chooser keeps it stored. Launcher 5's pick is a plain text
// file: it is stored, but its start fails again, giving a second error.
TEST_F(SettingsWindowTest, LaunchersStartTheirProgramOrLetTheOperatorChooseOne)
{
    // Each script writes its own marker file, so a run is proved by the file appearing rather than
    // by the lack of an error.
    const QString direct = WriteScript("direct.sh", folder.File("direct.ran"));
    const QString chosen = WriteScript("chosen.sh", folder.File("chosen.ran"));
    // The stored form of this path is platform::CommandLineWord(blank), not the raw path, because
    // of its blanks and quotes.
    const QString blank = WriteScript("dir with blank/it's \"here\".sh", folder.File("blank.ran"));
    WriteProgramFile("plain.txt", "not a program\n");
    WriteProgramFile(
        "Sonvelazodu.ini",
        QStringLiteral("[launchers]\r\ncmd1=%1\r\ncmd4=no-such-program-here\r\n").arg(direct).toUtf8());
    struct Row {
        int n;
        std::optional<QString> choice; // nothing: no dialog; empty: cancelled
        int errors;
        QString stored;
        QString marker;
    };
    // For example, row 5 expects an error box, then the chooser answered with plain.txt, then a
    // second error box once plain.txt fails to start.
    const Row rows[] = {
        {1, std::nullopt, 0, direct, "direct.ran"},
        {2, chosen, 1, chosen, "chosen.ran"},
        {3, blank, 1, platform::CommandLineWord(blank), "blank.ran"},
        {4, QString(), 1, "no-such-program-here", QString()},
        {5, folder.File("plain.txt"), 2, folder.File("plain.txt"), QString()},
    };
    RunStation({AtFirstShowEnd([&] {
        for (const Row& row : rows) {
            // LaunchErrorsShown counts every error box since the test began, so each row checks
            // only the boxes added after this count.
            const int errorsBefore = LaunchErrorsShown();
            // Expected dialogs are queued in the order they will appear: the error box for a
            // missing command, then the chooser, then the box for a chosen file that fails too.
            if (row.errors > 0)
                dialogs.ExpectButton(QMessageBox::Ok);
            if (row.choice && row.choice->isEmpty())
                dialogs.ExpectCancel();
            else if (row.choice)
                dialogs.ExpectPaths({*row.choice});
            if (row.errors > 1)
                dialogs.ExpectButton(QMessageBox::Ok);
            // BCmd is indexed from 0, so launcher n is BCmd[n - 1].
            FMain->BCmd[row.n - 1]->click();
            // The start is made off the GUI thread: its failure comes back as an event.
            EXPECT_TRUE(QTest::qWaitFor([&] { return LaunchErrorsShown() - errorsBefore == row.errors; }))
                << "launcher " << row.n;
            // Reading the settings right after the click checks that a choice is written at once
            // and a cancelled one leaves the old value.
            EXPECT_EQ(SettingsIni->ReadString("launchers", QStringLiteral("cmd%1").arg(row.n), QString()),
                      row.stored)
                << "launcher " << row.n;
            // Rows 4 and 5 start no program, so they have no marker to wait for.
            if (!row.marker.isEmpty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.File(row.marker)); }))
                    << "launcher " << row.n;
            }
        }
        // The stored path with blanks and quotes starts again as it was read back.
        QFile::remove(folder.File("blank.ran"));
        // BCmd[2] is launcher 3. Now that its command is stored, no dialog is queued, and any
        // error box would raise the count.
        const int errorsBefore = LaunchErrorsShown();
        FMain->BCmd[2]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.File("blank.ran")); }));
        EXPECT_EQ(LaunchErrorsShown(), errorsBefore);
    })});
}

// A launcher's program on a share that hangs: its start waits for the share off the GUI thread, and the
// program runs once the share answers. The click returning before the hold ends is the proof: a start
// made on the GUI thread would return only when the share let the program's start go.
TEST_F(SettingsWindowTest, ALauncherOnAShareThatHangsLeavesTheStationFree)
{
    constexpr int HoldMs = 20000;
    // The script sits under a folder named hung so that its path matches the "/hung/" pattern
    // given to FsHoldSet.
    const QString program = WriteScript("hung/held.sh", folder.File("held.ran"));
    const QString gate = folder.File("gate");
    WriteProgramFile("gate", "");
    WriteProgramFile("Sonvelazodu.ini", QStringLiteral("[launchers]\r\ncmd1=%1\r\n").arg(program).toUtf8());
    RunStation({AtFirstShowEnd([&] {
        FsHoldSet("/hung/", QFile::encodeName(gate).constData(), HoldMs, 0);
        QElapsedTimer clock;
        clock.start();
        FMain->BCmd[0]->click();
        EXPECT_LT(clock.elapsed(), HoldMs) << "the click waited for the program's start";
        EXPECT_FALSE(QFile::exists(folder.File("held.ran"))) << "the program started through the hold";
        QFile::remove(gate);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.File("held.ran")); }))
            << "the program never started once the share answered";
        EXPECT_EQ(LaunchErrorsShown(), 0);
        // The hold is cleared before the callback ends so that it cannot touch files of later
        // tests.
        FsHoldSet(nullptr, nullptr, 0, 0);
    })});
}

TEST_F(SettingsWindowTest, SetLanguageTranslatesEveryBuiltWindow)
{
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nlanguage=english\r\n");
    // Keys take the form window.component.property, and the entries span three windows, so a
    // language set that only retranslated FMain would fail.
    WriteProgramFile("espanol.lng", "[translations]\r\n"
                                    "FMain.TSMain.Caption=Principal\r\n"
                                    "FMain.BLanguageSet.Caption=Idioma\r\n"
                                    "FClock.CBSHActivadas.Caption=Senales\r\n"
                                    "FWindowsBar.BFolders.Hint=Carpetas\r\n");
    RunStation({AtFirstShowEnd([&] {
        EXPECT_EQ(FMain->LBLanguages->ItemIndex(), 2);
        FMain->LBLanguages->SetItemIndex(3);
        // The languages page is brought forward before Set is pressed, as it would be for an
        // operator.
        FMain->PCMain->setCurrentWidget(FMain->TSLanguages);
        FMain->BLanguageSet->Click();
        EXPECT_EQ(StationOptions.Language, "espanol");
        EXPECT_EQ(FMain->PCMain->tabText(0), "Principal");
        EXPECT_EQ(FMain->BLanguageSet->Caption(), "Idioma");
        EXPECT_EQ(FClock->CBSHActivadas->text(), "Senales");
        EXPECT_EQ(FWindowsBar->BFolders->toolTip(), "Carpetas");
        const QString file = folder.File("espanol.lng");
        // Every window's language component, including those whose captions are not checked here,
        // must now point at espanol.lng.
        for (const TLanguage* component :
             {&FMain->LangMain, &FChannel1->Queue().LangChannel, &FClock->LangClock,
              &FWindowsBar->LangWindowsBar, &FFolders->LangFolders, &FCombinations->LangCombinations,
              &FSearchFiles->LangSearchFiles})
            EXPECT_EQ(component->LanguageFile, file);
    })});
}

// A stored language that is not in the list selects nothing (index -1), yet captions still come
// from english.lng. The stored name stays deutsch in memory and in the settings written at exit.
TEST_F(SettingsWindowTest, AStoredLanguageOutsideTheListWithoutAFileTranslatesWithEnglish)
{
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nlanguage=deutsch\r\n");
    // english.lng carries one caption that differs from the built-in one, so seeing "Daily log"
    // proves that this file was read.
    WriteProgramFile("english.lng", "[translations]\r\nFMain.TSLog.Caption=Daily log\r\n");
    RunStation({AtFirstShowEnd([&] {
        EXPECT_EQ(FMain->LBLanguages->ItemIndex(), -1);
        EXPECT_EQ(FMain->PCMain->tabText(FMain->PCMain->indexOf(FMain->TSLog)), "Daily log");
        EXPECT_EQ(FMain->LangMain.LanguageFile, folder.File("english.lng"));
        EXPECT_EQ(StationOptions.Language, "deutsch");
    })});
    EXPECT_EQ(SettingsValue("main", "language"), "deutsch");
}

TEST_F(SettingsWindowTest, AnEnglishStationShowsEnglishCaptions)
{
    // The english.lng shipped in the source resources is used, so these captions check the real
    // file rather than a written one.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(SZ_SOURCE_DIR "/resources/english.lng"), ProgramFile("english.lng")));
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nlanguage=english\r\n");
    RunStation({AtFirstShowEnd([&] {
        const TStationIdMenu& ids = *FChannel1->StationIdMenu;
        // Station ID items are checked through both Caption and EditCaption, since each item
        // carries both texts.
        const std::pair<QString, const char*> captions[] = {
            {FMain->GBMuteChannels->title(), "Mute channels:"},
            {FMain->BViewLog->Caption(), "View log file"},
            {FMain->BClearLog->Caption(), "Clear log file"},
            {ids.PMInsertIndicativosEverySongs->Caption(), "Insert station IDs every # songs:"},
            {ids.PMInsertIndicativosEverySongs->EditCaption(), "Insert station IDs every # songs:"},
            {ids.PMInsertIndicativosEverySeconds->Caption(), "Insert station IDs every # seconds:"},
            {ids.PMInsertIndicativosEverySeconds->EditCaption(), "Insert station IDs every # seconds:"},
        };
        for (const auto& [shown, english] : captions)
            EXPECT_EQ(shown, english);
    })});
}

TEST_F(SettingsWindowTest, TheCombinationsPopupAndTheSearchWindowTakeTheirCaptionsFromTheLanguageFile)
{
    // A language file named test shows that any .lng name stored under language is loaded, not
    // only listed ones.
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nlanguage=test\r\n");
    WriteProgramFile("test.lng", "[translations]\r\nFCombinations.PMThemes.Caption=Tunes\r\n"
                                 "FCombinations.PMCombinationsNew.EditCaption=Name:\r\n"
                                 "FCombinations.PMThemesEmit1.Caption=On air\r\n"
                                 "FSearchFiles.LFileMask.Caption=Files like\r\n"
                                 "FSearchFiles.CBSearchSubfolders.Caption=Below too\r\n");
    RunStation({AtFirstShowEnd([&] {
        // Both windows are shown before their captions are read.
        FCombinations->show();
        FSearchFiles->show();
        const std::pair<QString, const char*> captions[] = {
            {FCombinations->PMThemes->Caption(), "Tunes"},
            {FCombinations->PMCombinationsNew->EditCaption(), "Name:"},
            {FCombinations->findChild<TPMCustomItem*>("PMThemesEmit1")->Caption(), "On air"},
            {FSearchFiles->LFileMask->text(), "Files like"},
            {FSearchFiles->CBSearchSubfolders->text(), "Below too"},
        };
        for (const auto& [shown, translated] : captions)
            EXPECT_EQ(shown, translated);
        FSearchFiles->hide();
    })});
}

// The manual clock fixes today as 9 March 2030, so today's log file is logs/090330.log (day 09,
// month 03, year 30). Its two lines must appear ahead of the line this run writes.
TEST_F(SettingsWindowTest, TheLogPageShowsWhatEarlierRunsOfTheDayWrote)
{
    const platform::ManualClock clock(QDateTime(QDate(2030, 3, 9), QTime(14, 0)));
    ASSERT_TRUE(QDir(folder.Path()).mkpath("logs"));
    WriteProgramFile("logs/090330.log", "08:00:01 earlier run\r\n09:30:00 and more\r\n");
    WriteProgramFile("Sonvelazodu.ini", "[log]\r\nlevel=1\r\n");
    RunStation({AtFirstShowEnd([&] {
        WriteLog(1, 0, -1, -1, -1, "this run");
        const QStringList lines = FMain->MemoLog->toPlainText().split(u'\n');
        // The two lines from the earlier run plus the one from this run give 3.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "08:00:01 earlier run");
        EXPECT_EQ(lines[1], "09:30:00 and more");
        // Only the end of the new line is checked, since its start is written by the logger
        // itself.
        EXPECT_TRUE(lines[2].endsWith("this run"));
    })});
}

// The log page keeps at most 10000 lines, dropping the oldest. Clear empties both the page and the
// file on disk, and the level buttons set Log.Level by their ids, with the last one saved at exit.
TEST_F(SettingsWindowTest, TheLogPageMirrorsTheLogWithinItsCapAndClearsAndSetsTheLevel)
{
    WriteProgramFile("Sonvelazodu.ini", "[log]\r\nlevel=1\r\n");
    RunStation({AtFirstShowEnd([&] {
        // Button 1 matches level=1 from the settings, so the button ids are the level numbers.
        EXPECT_TRUE(FMain->RGLogLevelItems->button(1)->isChecked());
        WriteLog(1, 0, -1, -1, -1, "first kept line");
        EXPECT_TRUE(FMain->MemoLog->document()->lastBlock().text().endsWith("first kept line"));
        // A level-2 line is above the stored level 1, so it reaches neither the log nor the page.
        WriteLog(2, 0, -1, -1, -1, "dropped at level 1");
        EXPECT_FALSE(FMain->MemoLog->toPlainText().contains("dropped at level 1"));

        for (int i = 1; i <= 10050; ++i)
            WriteLog(1, 0, -1, -1, -1, QStringLiteral("line %1").arg(i));
        EXPECT_EQ(FMain->MemoLog->document()->blockCount(), 10000);
        EXPECT_TRUE(FMain->MemoLog->document()->firstBlock().text().endsWith("line 51"));
        EXPECT_TRUE(FMain->MemoLog->document()->lastBlock().text().endsWith("line 10050"));

        // The log page is brought forward before Clear is pressed, as it would be for an operator.
        FMain->PCMain->setCurrentWidget(FMain->TSLog);
        FMain->BClearLog->Click();
        EXPECT_TRUE(FMain->MemoLog->toPlainText().isEmpty());
        EXPECT_EQ(QFileInfo(Log.FileName).size(), 0);

        FMain->RGLogLevelItems->button(2)->click();
        EXPECT_EQ(Log.Level, 2);
        FMain->RGLogLevelItems->button(0)->click();
        EXPECT_EQ(Log.Level, 0);
    })});
    // Level 0, the last button clicked, is what the settings hold after the station closes.
    EXPECT_EQ(SettingsValue("log", "level"), "0");
}

// Level -1 matches no button id, so no button is checked. The value stays -1 both in the log and
// in the settings written back at exit.
TEST_F(SettingsWindowTest, AnyLevelLogWritesEverythingAndChecksNoItem)
{
    WriteProgramFile("Sonvelazodu.ini", "[log]\r\nlevel=-1\r\n");
    RunStation({AtFirstShowEnd([&] {
        EXPECT_EQ(FMain->RGLogLevelItems->checkedButton(), nullptr);
        EXPECT_EQ(Log.Level, -1);
    })});
    EXPECT_EQ(SettingsValue("log", "level"), "-1");
}

TEST_F(SettingsWindowTest, TheSkinsPageListsPackagesAndLoadStoresTheChoice)
{
    // Only the .skn files are listed, after "(none)" and in name order, so notes.txt is left out
    // and b.skn, the stored skin, lands at index 2.
    WriteProgramFile("Sonvelazodu.ini", "[log]\r\nlevel=2\r\n[main]\r\nskin=b.skn\r\n");
    QDir().mkpath(folder.File("skins"));
    for (const char* name : {"skins/b.skn", "skins/a.skn", "skins/notes.txt"})
        WriteProgramFile(name, "");
    QStringList items;
    QString skinAfterEmptyLoad;
    QString skinAfterDamagedLoad;
    RunStation({AtFirstShowEnd([&] {
        items = FMain->LBSkin->Items();
        EXPECT_EQ(FMain->LBSkin->ItemIndex(), 2);
        // Each load is read on the skin component's worker; what it made of the package follows.
        const auto read = [] { EXPECT_TRUE(QTest::qWaitFor([] { return !FMain->SkD->Loading(); })); };
        const auto load = [&read] {
            FMain->BSkinLoad->Click();
            read();
        };
        read(); // the saved package, read at the start (and logged: an empty file is no package)
        FMain->LBSkin->SetItemIndex(-1);
        const qint64 logSize = QFileInfo(Log.FileName).size();
        load();
        skinAfterEmptyLoad = StationOptions.Skin;
        EXPECT_EQ(QFileInfo(Log.FileName).size(), logSize);
        // a.skn is an empty file, so its load brings an error box and leaves the stored skin at
        // b.skn.
        FMain->LBSkin->SetItemIndex(1);
        dialogs.ExpectButton(QMessageBox::Ok); // an empty file is no skin package: nothing changes
        load();
        skinAfterDamagedLoad = StationOptions.Skin;
        // Index 0 is "(none)", and loading it stores an empty skin name, which is saved at exit.
        FMain->LBSkin->SetItemIndex(0);
        load();
        EXPECT_EQ(StationOptions.Skin, "");
        // The log is flushed so that the file read after the run holds every entry.
        Log.Flush();
    })});
    // The results are collected inside the callback but compared only after the station has
    // closed.
    EXPECT_EQ(items, QStringList({"(none)", "a.skn", "b.skn"}));
    EXPECT_EQ(skinAfterEmptyLoad, "b.skn");
    EXPECT_EQ(skinAfterDamagedLoad, "b.skn");
    EXPECT_EQ(SettingsValue("main", "skin"), "");
    QFile log(Log.FileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // With the same leading fields, the log holds an entry ending in the skins folder path but
    // none ending in a.skn's path.
    EXPECT_FALSE(logged.contains((" 0 15 111 -1 " + folder.File("skins/a.skn") + "\r\n").toUtf8()));
    EXPECT_TRUE(logged.contains((" 0 15 111 -1 " + folder.File("skins/") + "\r\n").toUtf8()));
}

// Only channel 1 and the pre-listen player exist, so the controls of channels 2 and 3 are hidden
// and their fade tabs are not shown, though all 3 tabs remain. Only launchers 1 and 12 are marked
// visible.
TEST_F(SettingsWindowTest, TheFirstShowingFillsThePagesAndEachChangeLandsInTheRecord)
{
    WriteProgramFile("Sonvelazodu.ini", "[main]\r\nplayatstartup=1\r\n"
                                        "[channel1]\r\nfadeinterval=7\r\ncrossfadeenabled=1\r\n"
                                        "crossfadeinterval=3\r\ncrossfademin=120\r\n"
                                        "[launchers]\r\nvisible1=1\r\ncaption1=Jingles\r\nvisible12=1\r\n");
    RunStation({AtFirstShowEnd([&] {
        TFMain& main = *FMain;
        EXPECT_EQ(main.PCMain->count(), 9);
        EXPECT_EQ(main.PCMain->currentIndex(), 0);
        // Only channel 1 and the pre-listen player exist.
        for (const auto& [control, visible] :
             std::initializer_list<std::pair<QWidget*, bool>>{{main.BChannel1Device, true},
                                                              {main.BCUEDevice, true},
                                                              {main.BChannel2Device, false},
                                                              {main.BChannel3Device, false},
                                                              {main.CB1, true},
                                                              {main.CB2, false},
                                                              {main.CB3, false}})
            EXPECT_EQ(!control->isHidden(), visible) << qPrintable(control->objectName());
        EXPECT_TRUE(main.PCFade->isTabVisible(0));
        EXPECT_FALSE(main.PCFade->isTabVisible(1));
        EXPECT_FALSE(main.PCFade->isTabVisible(2));
        EXPECT_EQ(main.PCFade->count(), 3);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(!main.BCmd[n - 1]->isHidden(), n == 1 || n == 12) << n;
        EXPECT_EQ(main.BCmd[0]->text(), "Jingles");
        // Launcher 12 has no stored caption and shows its object name, BCmd12.
        EXPECT_EQ(main.BCmd[11]->text(), "BCmd12");

        // Fade pages are indexed from 0, while the option arrays are indexed from 1 by channel:
        // FadePages[0] writes index 1 and FadePages[1] writes index 2.
        const TFadePage& fade = main.FadePages[0];
        EXPECT_TRUE(main.CBPlayAtStartup->isChecked());
        EXPECT_FALSE(main.CBSetPCDatetimeAtStartup->isChecked());
        EXPECT_EQ(fade.SEFadeInterval->value(), 7);
        EXPECT_TRUE(fade.CBCrossfadeEnabled->isChecked());
        EXPECT_EQ(fade.SECrossfadeinterval->value(), 3);
        EXPECT_EQ(fade.SECrossfademin->value(), 120);

        // click() toggles each box: playatstartup=1 becomes false and the unchecked PC-clock box
        // becomes true.
        main.CBPlayAtStartup->click();
        main.CBSetPCDatetimeAtStartup->click();
        fade.SEFadeInterval->setValue(2);
        fade.CBCrossfadeEnabled->click();
        fade.SECrossfadeinterval->setValue(9);
        fade.SECrossfademin->setValue(45);
        // A hidden channel's page still stores what is set on it, as FadeInterval[2] shows.
        main.FadePages[1].SEFadeInterval->setValue(8);
        EXPECT_FALSE(StationOptions.PlayAtStartup);
        EXPECT_TRUE(StationOptions.SetPCDatetimeAtStartup);
        EXPECT_EQ(StationOptions.FadeInterval[1], 2);
        EXPECT_FALSE(StationOptions.CrossfadeEnabled[1]);
        EXPECT_EQ(StationOptions.CrossfadeInterval[1], 9);
        EXPECT_EQ(StationOptions.CrossfadeMin[1], 45);
        EXPECT_EQ(StationOptions.FadeInterval[2], 8);
        // The exit question's save must not set the PC clock at the next start of a test.
        main.CBSetPCDatetimeAtStartup->click();
    })});
    // These are read from the settings written at exit, so each change made above has reached the
    // file.
    EXPECT_EQ(SettingsValue("main", "playatstartup"), "0");
    EXPECT_EQ(SettingsValue("channel1", "fadeinterval"), "2");
    EXPECT_EQ(SettingsValue("channel1", "crossfadeenabled"), "0");
    EXPECT_EQ(SettingsValue("channel1", "crossfadeinterval"), "9");
    EXPECT_EQ(SettingsValue("channel1", "crossfademin"), "45");
}

// DesktopCatcher records every URL handed to the desktop. Home Page opens README.md in the program
// folder, View log opens the current log file, and they arrive in the order they were pressed.
TEST_F(SettingsWindowTest, HomePageAndViewLogHandTheirFilesToTheDesktop)
{
    DesktopCatcher desktop;
    RunStation({AtFirstShowEnd([&] {
        FMain->MHomePage->trigger();
        FMain->PCMain->setCurrentWidget(FMain->TSLog);
        FMain->BViewLog->Click();
    })});
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), folder.File("README.md"));
    EXPECT_EQ(desktop.opened[1].toLocalFile(), Log.FileName);
}

// Where no desktop opener is installed (the offscreen platform opens nothing), Home Page and View log
// each say so in a box instead of doing nothing.
TEST_F(SettingsWindowTest, HomePageAndViewLogSaySoWhereNothingOpensTheirFiles)
{
    // Without a catcher, each hand-off fails and shows the launch error box. The count is
    // cumulative, so it is 1 after Home Page and 2 after View log.
    RunStation({AtFirstShowEnd([&] {
        dialogs.ExpectButton(QMessageBox::Ok);
        FMain->MHomePage->trigger();
        EXPECT_EQ(LaunchErrorsShown(), 1) << "Home Page";
        FMain->PCMain->setCurrentWidget(FMain->TSLog);
        dialogs.ExpectButton(QMessageBox::Ok);
        FMain->BViewLog->Click();
        EXPECT_EQ(LaunchErrorsShown(), 2) << "View log";
    })});
}

TEST_F(SettingsWindowTest, TheFontsDialogRepaintsTheThreeWindowsAndItsChoicesAreSaved)
{
    // One folder entry gives FFolders one page, whose list shows that the folders font is applied.
    WriteProgramFile("Sonvelazodu.ini", "[Folder0]\r\nname=JINGLES\r\n");
    QFont chosen("DejaVu Serif");
    chosen.setPointSize(13);
    RunStation({AtFirstShowEnd([&] {
        // Folder pages load on their own, so the page count is read only after loading ends.
        ASSERT_TRUE(QTest::qWaitFor([] { return !FFolders->Loading(); }));
        ASSERT_EQ(FFolders->PageCount(), 1);
        FMain->LXBSetFonts->Click();
        ASSERT_TRUE(FFontsColorsChoose->isVisible());
        for (DisplayRole role : {RoleCombinations, RoleFolders, RoleChannels}) {
            // Each font button opens the font dialog, which is answered with the chosen font and
            // the colour 0x0000FF.
            dialogs.ExpectFont(chosen, 0x0000FF);
            FFontsColorsChoose->FontButtons[role]->click();
        }
        dialogs.ExpectColor(0x00FFFF);
        // The colour button for channels opens the colour dialog, which is answered with 0x00FFFF.
        FFontsColorsChoose->ColorButtons[RoleChannels]->click();
        FFontsColorsChoose->BOk->Click();
        EXPECT_EQ(FCombinations->TVCombinaciones->font().family(), "DejaVu Serif");
        EXPECT_EQ(FFolders->Page(0)->List()->font().family(), "DejaVu Serif");
        const TQueueListView* list = FChannel1->LB;
        EXPECT_EQ(list->font().family(), "DejaVu Serif");
        // Colours are stored with red in the low byte: 0x0000FF reads as (255, 0, 0) for the text,
        // and 0x00FFFF as (255, 255, 0) for the background.
        EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(255, 255, 0));
    })});
    EXPECT_EQ(SettingsValue("fonts", RoleName(RoleChannels) + "_name"), "DejaVu Serif");
    // The saved colour is the decimal form of 0x0000FF, which is 255.
    EXPECT_EQ(SettingsValue("fonts", RoleName(RoleChannels) + "_color"), "255");
    EXPECT_EQ(SettingsValue("fonts", RoleName(RoleFolders) + "_size"), "13");
}

// Each page is made current, and its events are processed so that layout runs before sizes are
// read.
TEST_F(SettingsWindowTest, EveryShownControlOfEveryPageHasRoomOnScreen)
{
    RunStation({AtFirstShowEnd([&] {
        for (int index = 0; index < FMain->PCMain->count(); ++index) {
            QWidget* page = FMain->PCMain->widget(index);
            FMain->PCMain->setCurrentIndex(index);
            QCoreApplication::processEvents();
            for (const QWidget* control : page->findChildren<QWidget*>()) {
                // Unnamed children and those whose names start with qt_ are skipped, as are
                // controls hidden within their page.
                if (control->objectName().isEmpty() || control->objectName().startsWith("qt_") ||
                    !control->isVisibleTo(page))
                    continue;
                SCOPED_TRACE(control->objectName().toStdString());
                EXPECT_GE(control->width(), 16);
                EXPECT_GE(control->height(), 16);
            }
        }
        // A button's caption fits it.
        for (const TLbButton* button : {FMain->BLanguageSet, FMain->BViewLog, FMain->BClearLog})
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->Caption()))
                << button->objectName().toStdString();
    })});
}

// A name longer than a column is laid out on a 400-wide row using the list's own delimiter and
// header columns. It must come back as one cell holding the whole name and reaching to at least
// 398.
TEST_F(SettingsWindowTest, ALongLanguageOrSkinNameIsDrawnWhole)
{
    RunStation({AtFirstShowEnd([&] {
        const QString name = "a-skin-package-name-far-longer-than-a-column.skn";
        const platform::TRect row{0, 0, 400, 16};
        for (TLXListBox* list : {FMain->LBLanguages, FMain->LBSkin}) {
            const std::vector<TLXListCell> cells =
                LayoutListRow(name, list->Delimiter(), list->Header().Columns(), row);
            ASSERT_EQ(cells.size(), 1u) << list->objectName().toStdString();
            EXPECT_EQ(cells[0].Text, name);
            EXPECT_GE(cells[0].Rect.Right, 398) << list->objectName().toStdString();
        }
    })});
}

} // namespace
