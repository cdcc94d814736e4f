// The combinations window's edits: paste, delete, shuffle, emit, drops, renames and the channel's
// combination from its queue.
#include "CombinationsFixture.h"
#include "DeviceZero.h"
#include "HungShare.h"
#include "WavWriter.h"
#include "audioinfo/OFileData.h"
#include "audiolib/AudioLib.h"
#include "foundation/General.h"
#include "foundation_gui/DisplayRoles.h"
#include "library/CombinationsTree.h"
#include "library/ThemeInfo.h"
#include "menus/PMEditItem.h"
#include "menus/PMItems.h"
#include "platform/Random.h"
#include "playout/AudioLayer.h"
#include "playout/CUEPlayer.h"
#include "playout/Channel1.h"
#include "playout/QueueMimeTypes.h"
#include "playout/TemaData.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using library::TCombiItem;

namespace {

// Fixture for the window's edit operations, written in the same "Name: theme theme; Name:"
// notation that Layout() returns.
class CombinationsEditTest : public CombinationsFixture {
protected:
    // Writes the layout to the combinations file, shows the window and asserts the tree reads back
    // unchanged, so each case starts from a known tree. A failed ASSERT here returns only from
    // Load, as gtest's fatal assertions do in helper functions.
    void Load(const QString& layout)
    {
        WriteTree(CombinationsPath, layout);
        Show();
        ASSERT_EQ(Layout(), layout);
    }
};

// One paste case: the operation code passed to CopySelected and the layout expected after pasting
// on B.
struct PasteCase {
    int operation; // 0 copy, 1 cut
    const char* expected;
};

TEST_F(CombinationsEditTest, CutThemesGoFirstInReverseOrderCopiedOnesLastInOrder)
{
    // A cut of a1 then a2 puts them at B's top in reverse order (a2, a1, then b1) and removes them
    // from A. A copy appends them after b1 in selection order and leaves A whole.
    const PasteCase cases[] = {
        {1, "A: /a3.mp3; B: /a2.mp3 /a1.mp3 /b1.mp3"},
        {0, "A: /a1.mp3 /a2.mp3 /a3.mp3; B: /b1.mp3 /a1.mp3 /a2.mp3"},
    };
    // The window is rebuilt after each case because the clipboard and the Modified flag would
    // carry over. Its reload timer is stopped so that the file is reread only when the test calls
    // Check.
    for (const PasteCase& c : cases) {
        Load("A: /a1.mp3 /a2.mp3 /a3.mp3; B: /b1.mp3");
        Select({"/a1.mp3", "/a2.mp3"});
        window->CopySelected(c.operation);
        Select({"B"});
        window->PMPasteClick();
        EXPECT_EQ(Layout(), c.expected);
        // After both a copy and a cut, the paste empties the clipboard.
        EXPECT_TRUE(window->Clipboard.IsEmpty());
        EXPECT_TRUE(window->Modified());
        window.reset();
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
    }
}

// Pasting a combination on the root adds a copy at the end named "Copia de " plus the original
// name, with the same themes. The original keeps its name, and the copy becomes the selection.
TEST_F(CombinationsEditTest, ACombinationPastedOnTheRootIsACopyWithItsThemes)
{
    Load("A: /a1.mp3 /a2.mp3; B:");
    Select({"A"});
    window->CopySelected(0);
    Select({"COMBINACIONES"});
    window->PMPasteClick();
    EXPECT_EQ(Layout(), "A: /a1.mp3 /a2.mp3; B:; Copia de A: /a1.mp3 /a2.mp3");
    EXPECT_EQ(Find("Copia de A")->Data.Name, "Copia de A");
    EXPECT_EQ(Find("A")->Data.Name, "A");
    EXPECT_TRUE(Find("Copia de A")->isSelected());
}

// A theme is no paste target: the tree stays as it was, the clipboard still holds the cut node's
// Id, and nothing is marked Modified.
TEST_F(CombinationsEditTest, PasteOnAThemeChangesNothingAndKeepsTheHeldNodes)
{
    Load("A: /a1.mp3; B: /b1.mp3");
    Select({"/a1.mp3"});
    window->CopySelected(1);
    Select({"/b1.mp3"});
    window->PMPasteClick();
    EXPECT_EQ(Layout(), "A: /a1.mp3; B: /b1.mp3");
    EXPECT_EQ(window->Clipboard.Items, library::TMatHTreeItems{Find("/a1.mp3")->Id()});
    EXPECT_FALSE(window->Modified());
}

// The cut happens before a reload rebuilds the tree, so the node it held is skipped at paste time.
// Nothing moves, and the clipboard is emptied anyway.
TEST_F(CombinationsEditTest, NodesHeldAcrossAReloadAreSkipped)
{
    Load("A: /a1.mp3; B:");
    Select({"/a1.mp3"});
    window->CopySelected(1);
    // Adding C makes the file differ from the one loaded, so Check reloads it.
    WriteTree(CombinationsPath, "A: /a1.mp3; B:; C:");
    Check(*window);
    ASSERT_EQ(Layout(), "A: /a1.mp3; B:; C:");
    Select({"B"});
    window->PMPasteClick();
    EXPECT_EQ(Layout(), "A: /a1.mp3; B:; C:");
    EXPECT_TRUE(window->Clipboard.IsEmpty());
}

// The question lists the names with the last selected first. No deletes nothing and leaves the
// tree unmodified; Yes deletes every selected node; a selected theme goes alone, leaving its
// combination.
TEST_F(CombinationsEditTest, DeleteAsksWithTheNamesLastSelectedFirst)
{
    struct DeleteCase {
        QStringList selected;
        QMessageBox::StandardButton answer;
        const char* text;
        const char* remaining;
    };
    // Selecting A then C gives the text with "C" above "A"; selecting C then A gives the reverse.
    const DeleteCase cases[] = {
        {{"A", "C"},
         QMessageBox::No,
         "Vas a eliminar \n\"C\"\n\"A\"\n\n ¿Estás seguro?",
         "A:; B: /b.mp3; C:"},
        {{"C", "A"}, QMessageBox::Yes, "Vas a eliminar \n\"A\"\n\"C\"\n\n ¿Estás seguro?", "B: /b.mp3"},
        {{"/b.mp3"}, QMessageBox::Yes, "Vas a eliminar \n\"/b.mp3\"\n\n ¿Estás seguro?", "A:; B:; C:"},
    };
    for (const DeleteCase& c : cases) {
        Load("A:; B: /b.mp3; C:");
        Select(c.selected);
        dialogs.ExpectButton(c.answer);
        window->DeleteSelected();
        EXPECT_EQ(dialogs.Shown().last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(Layout(), c.remaining);
        EXPECT_EQ(window->Modified(), c.answer == QMessageBox::Yes);
        window.reset();
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
    }
}

// With the root selected, only an Ok box comes and the tree stays whole.
TEST_F(CombinationsEditTest, TheRootIsNeverDeleted)
{
    Load("A: /a.mp3");
    Select({"COMBINACIONES"});
    dialogs.ExpectButton(QMessageBox::Ok);
    window->DeleteSelected();
    ASSERT_EQ(dialogs.Shown().size(), 1);
    // No language file in the station folder: the message key itself.
    EXPECT_EQ(dialogs.Shown().first().text, "you can not delete combinations root node");
    EXPECT_EQ(Layout(), "A: /a.mp3");
}

// Every draw is fixed at 0, so the shuffle's outcome is known: a b c ends as c a b, with the last
// theme first and the other two keeping their order.
TEST_F(CombinationsEditTest, ShuffleSwapsByTheDrawsFromTheLastChild)
{
    Load("A: /a.mp3 /b.mp3 /c.mp3");
    platform::SetRandomDraws([](int) { return 0; });
    Select({"A"});
    window->RandomSelected();
    // The fixed draws are cleared right after the shuffle so that no later code gets them.
    platform::SetRandomDraws({});
    EXPECT_EQ(Layout(), "A: /c.mp3 /a.mp3 /b.mp3");
    EXPECT_TRUE(window->Modified());
}

// A then B are emitted together, and B's theme reaches the queue before A's two, the last selected
// first. The later emit of c1 alone comes after them. Every entry has Keep set to 1.
TEST_F(CombinationsEditTest, EmitSendsTheSelectionLastSelectedFirstToChannelOne)
{
    // Real WAV files are needed because the channel's queue reads each file it is given.
    const QString a1 = Wav("a1.wav"), a2 = Wav("a2.wav"), b1 = Wav("b1.wav"), c1 = Wav("c1.wav");
    Load(QStringLiteral("A: %1 %2; B: %3; C: %4").arg(a1, a2, b1, c1));
    TFChannel1 channel;
    // The window finds the channel through the FChannel1 global, which is cleared before the local
    // channel goes out of scope.
    FChannel1 = &channel;
    Select({"A", "B"});
    window->EmitSelected();
    Select({c1});
    window->EmitSelected();
    // The queue reads the files on a worker, so its entries are counted only after reading has
    // finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !channel.Queue().ReadingFiles(); }));
    FChannel1 = nullptr;
    QStringList queued;
    for (int i = 0; i < channel.Queue().Count(); ++i) {
        queued.append(channel.Queue().Entry(i).FileName);
        EXPECT_EQ(channel.Queue().Entry(i).Keep, 1);
    }
    EXPECT_EQ(queued, QStringList({b1, a1, a2, c1}));
}

// The pre-listen player as start-up leaves it, on device 0's manual clock at full volume.
class CombinationsCUETest : public CombinationsEditTest {
protected:
    // Opens device 0, sets the pre-listen slot's volume to full, selects item 0 and prepares the
    // player's playback before the window can reach the player through FCUEPlayer.
    void SetUp() override
    {
        testing_support::OpenDeviceZero();
        StationOptions.ChannelVolume[CueSlot] = 100;
        Channels[CueSlot].SetItemIndex(0);
        player.Playback().SetUp();
        FCUEPlayer = &player;
    }
    void TearDown() override
    {
        // The global is cleared before the fixture's player is destroyed, and only then is the
        // device closed.
        FCUEPlayer = nullptr;
        testing_support::CloseDeviceZero();
    }

    // Two seconds at `level` on both sides.
    QString Tone(const QString& name, double level) const
    {
        // 2 * 44100 frames at 44100 Hz, stereo, 16-bit, every sample at `level`.
        const QString path = station.File(name);
        EXPECT_TRUE(
            testing_support::WriteWav(path, {44100, 2, 16}, 2 * 44100, [=](int64_t, int) { return level; }));
        return path;
    }
    // The level device 0 renders next, after the popup's CUE item was clicked.
    float ClickCUE()
    {
        // Opens the popup and checks that the themes submenu and its CUE item are visible before
        // clicking it.
        window->PMCombinacionesPopup();
        EXPECT_TRUE(window->PMThemes->Visible() && window->PMThemesCUE->Visible());
        window->PMThemesCUE->ExecuteClick();
        // The player looks at the file and opens it on a worker before it plays.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !player.Playback().Opening(); }, 10000));
        // Advances the null device by 441 frames (10 ms at 44100 Hz). The last captured sample is
        // the level now playing; -1 means nothing was rendered.
        EXPECT_TRUE(audiolib::NullAdvance(441));
        const std::vector<float> rendered = audiolib::NullCapture();
        return rendered.empty() ? -1.0f : rendered.back();
    }

    // Owned by the fixture and reached by the window through FCUEPlayer while the test runs.
    TFCUEPlayer player;
};

// Loud is selected before quiet, so the first selected theme, loud at 0.5, is what renders, and
// channel 1's stream stays untouched.
TEST_F(CombinationsCUETest, CUEPreListensTheFirstSelectedThemeOnDeviceZero)
{
    const QString quiet = Tone("quiet.wav", 0.25), loud = Tone("loud.wav", 0.5);
    Load(QStringLiteral("A: %1 %2 /missing.wav").arg(quiet, loud));
    Select({loud, quiet});
    EXPECT_FLOAT_EQ(ClickCUE(), 0.5f);
    EXPECT_EQ(player.Playback().LastFile(), loud);
    EXPECT_EQ(ChannelStream(1), 0u); // channel 1 keeps its air

    // A theme whose file is gone plays nothing and shows no box.
    Select({"/missing.wav"});
    // A missing file renders silence, opens no stream in the pre-listen slot and needs no dialog
    // answer.
    EXPECT_FLOAT_EQ(ClickCUE(), 0.0f);
    EXPECT_EQ(ChannelStream(CueSlot), 0u);
}

// The first selected theme decides: a readable file opens the information window modally, and an
// unreadable one shows a box with the status that TOFileData reports for it.
TEST_F(CombinationsEditTest, InformationShowsTheFileModallyOrItsStatusInABox)
{
    const QString good = Wav("good.wav"), broken = station.File("broken.wav");
    // Opening for writing creates an empty file, which reads as broken.
    QFile(broken).open(QIODevice::WriteOnly);
    Load(QStringLiteral("A: %1 %2").arg(good, broken));
    TFThemeInfo info;
    FThemeInfo = &info;
    Select({good, broken});
    dialogs.ExpectWindow(QMessageBox::Ok, {});
    window->PMThemesInformation->ExecuteClick();
    // The information is read on a worker; each click is checked only after that reading has
    // finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ReadingInformation(); }));
    Select({broken, good});
    dialogs.ExpectButton(QMessageBox::Ok);
    window->PMThemesInformation->ExecuteClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ReadingInformation(); }));
    FThemeInfo = nullptr;
    ASSERT_EQ(dialogs.Shown().size(), 2);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Information");
    EXPECT_TRUE(dialogs.Shown()[0].text.contains("good.wav"));
    // The box must show exactly the error text that reading the file directly gives.
    const QString status = TOFileData::Create(broken, true)->ErrorText;
    EXPECT_FALSE(status.isEmpty());
    EXPECT_EQ(dialogs.Shown()[1].text, status);
}

// Emit and Information on a theme whose file lies on a share that hangs: the GUI thread makes no
// file-system call there. Once the share answers, the emit reaches channel 1 in the tree's order (a file
// that cannot be read logged and left out) and the information window or the box shows what was read.
TEST_F(CombinationsEditTest, EmitAndInformationReadAHungShareOnAWorker)
{
    // Files under the share's "hung/" folder block every call on them until Release, or fail once
    // FailWith sets an errno.
    HungShare share(station.Path());
    const QString a = Wav("a.wav"), h = Wav("hung/h.wav"), b = Wav("b.wav");
    Load(QStringLiteral("A: %1 %2 %3").arg(a, h, b));
    TFChannel1 channel;
    FChannel1 = &channel;
    TFThemeInfo info;
    FThemeInfo = &info;
    const auto emitA = [&] {
        Select({"A"});
        window->EmitSelected();
    };
    const auto information = [&](bool readable) {
        Select({h});
        if (readable)
            dialogs.ExpectWindow(QMessageBox::Ok, {});
        else
            dialogs.ExpectButton(QMessageBox::Ok);
        window->PMThemesInformation->ExecuteClick();
    };
    // Each case runs one step while the share is held, then checks the queue, any dialog and the
    // log after it answers.
    struct Case {
        const char* name;
        int failErrno; // the share fails each call after holding it (0: it answers)
        std::function<void()> step;
        QStringList queued;
        QString box;  // what the box or window shown once the share answers says (empty: none)
        bool refused; // h.wav named in an error line of the log
    };
    // If the share gives up, emit queues a and b, leaves h out and logs it once. The information
    // box still names h.wav, with the read's status instead of the file's details.
    const Case cases[] = {
        {"Emit", 0, emitA, {a, h, b}, {}, false},
        {"EmitOnAShareThatGivesUp", EIO, emitA, {a, b}, {}, true},
        {"Information", 0, [&] { information(true); }, {}, "h.wav", false},
        {"InformationOnAShareThatGivesUp", EIO, [&] { information(false); }, {}, "h.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue and the log are cleared, and the dialog count is taken, so that each case sees
        // only its own results.
        channel.Queue().ResetChannel();
        share.FailWith(c.failErrno);
        logLines.clear();
        const qsizetype boxes = dialogs.Shown().size();
        share.Hang();
        c.step();
        // The wait proves that a worker reached the share. GuiCalls staying 0 proves that the GUI
        // thread never touched it while it was held.
        EXPECT_TRUE(QTest::qWaitFor([] { return HungShare::HeldNow() > 0; })) << "the share was never asked";
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        EXPECT_EQ(dialogs.Shown().size(), boxes) << "nothing is shown before the file is read";
        share.Release();
        // Both worker reads must finish before the queue and the dialogs are checked.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !channel.Queue().ReadingFiles() && !window->ReadingInformation(); }));
        EXPECT_EQ(HungShare::GuiCalls(), 0);
        QStringList queued;
        for (int i = 0; i < channel.Queue().Count(); ++i)
            queued.append(channel.Queue().Entry(i).FileName);
        EXPECT_EQ(queued, c.queued);
        if (!c.box.isEmpty()) {
            ASSERT_EQ(dialogs.Shown().size(), boxes + 1);
            EXPECT_TRUE(dialogs.Shown().last().text.contains(c.box))
                << dialogs.Shown().last().text.toStdString();
        }
        // Only the emit that fails logs an error line naming h.
        EXPECT_EQ(ErrorLines().filter(h).size(), c.refused ? 1 : 0) << logLines.join('\n').toStdString();
    }
    FThemeInfo = nullptr;
    FChannel1 = nullptr;
}

// Themes added, added from a folder, dropped from the search or renamed to a file on a share that hangs:
// the GUI thread makes no file-system call there (one would fail at once), the tree waits, and the themes
// go in once the share answers, in their order.
TEST_F(CombinationsEditTest, EditsReadAHungShareOnAWorkerAndGoInOnceRead)
{
    // Each case starts a fresh window with A holding a. While the share is held, ReadingEdits
    // stays true and the tree stays unchanged. Once it answers, the new themes go in, and h has a
    // duration of 1 if it was read or 0 if the share failed.
    HungShare share(station.Path());
    const QString a = Wav("a.wav"), h = Wav("hung/h.wav"), b = Wav("b.wav");
    struct Case {
        const char* name;
        int failErrno; // the share fails each call after holding it (0: it answers)
        std::function<void()> step;
        QString layout;   // once read
        int64_t duration; // of the theme named h
    };
    // The themes are added to the selected combination, so A is selected first.
    const auto focusA = [&] { Select({"A"}); };
    const Case cases[] = {
        {"AddTheme", 0,
         [&] {
             focusA();
             dialogs.ExpectPaths({h, b});
             window->AddThemes();
         },
         QStringLiteral("A: %1 %2 %3").arg(a, b, h), 1},
        {"AddDirectory", 0,
         [&] {
             focusA();
             dialogs.ExpectPaths({share.Path()});
             window->AddDirectory();
         },
         QStringLiteral("A: %1 %2").arg(a, h), 1},
        {"DropFromTheSearch", 0,
         [&] {
             QMimeData search;
             EncodeSearchFiles(search, {h, b});
             window->DropOn(search, false, Find("A"));
         },
         QStringLiteral("A: %1 %2 %3").arg(h, b, a), 1},
        {"Rename", 0, [&] { window->NodeEdited(Find(a), h); }, QStringLiteral("A: %1").arg(h), 1},
        {"RenameOnAShareThatGivesUp", EIO,
         [&] {
             // If the share gives up, the renamed file does not exist, so the question comes. No
             // keeps the new name, and h has a duration of 0.
             dialogs.ExpectButton(QMessageBox::No);
             window->NodeEdited(Find(a), h);
         },
         QStringLiteral("A: %1").arg(h), 0},
    };
    // A call the GUI thread makes there fails at once (HungShare ends it).
    FsHoldFailWatched(EIO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so that no pending edit from the previous case carries over.
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
        Load(QStringLiteral("A: %1").arg(a));
        share.FailWith(c.failErrno);
        share.Hang();
        c.step();
        EXPECT_TRUE(QTest::qWaitFor([] { return HungShare::HeldNow() > 0; })) << "the share was never asked";
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        // The edit waits on the held read, and the tree still shows only a.
        EXPECT_TRUE(window->ReadingEdits());
        EXPECT_EQ(Layout(), QStringLiteral("A: %1").arg(a)) << "nothing goes in before it is read";
        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ReadingEdits(); }));
        EXPECT_EQ(HungShare::GuiCalls(), 0);
        EXPECT_EQ(Layout(), c.layout);
        EXPECT_EQ(Find(h)->Data.Duration, c.duration);
    }
}

// An empty or blank name adds nothing and returns false. A name accepted from the menu's text
// entry sets accept, adds the combination and moves the selection from the root to it.
TEST_F(CombinationsEditTest, NewRefusesAnEmptyName)
{
    Show();
    EXPECT_FALSE(window->NewCombination(""));
    EXPECT_FALSE(window->NewCombination("  "));
    EXPECT_EQ(Layout(), "");
    QString text = "Rock";
    bool accept = false;
    window->PMCombinationsNew->OnAcceptText(nullptr, text, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(Layout(), "Rock:");
    EXPECT_TRUE(Find("Rock")->isSelected());
    EXPECT_FALSE(Find("COMBINACIONES")->isSelected());
}

// Search results can be dropped on a combination but not on a theme. They go in at its top in
// their order once a worker has read them, which gives a's duration of 1.
TEST_F(CombinationsEditTest, ThemesDroppedFromTheSearchOrAPageKeepTheirOrderAtTheTop)
{
    Load("A: /x.mp3; B:");
    const QString a = Wav("a.wav"), b = Wav("b.wav"), c = Wav("c.wav");
    QMimeData search;
    EncodeSearchFiles(search, {a, b, c});
    ASSERT_TRUE(window->CanDrop(search, false, Find("A")));
    EXPECT_FALSE(window->CanDrop(search, false, Find("/x.mp3")));
    window->DropOn(search, false, Find("A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ReadingEdits(); }));
    EXPECT_EQ(Layout(), QStringLiteral("A: %1 %2 %3 /x.mp3; B:").arg(a, b, c));
    EXPECT_EQ(Find(a)->Data.Duration, 1);

    QMimeData page;
    // A folder page's entries carry their own duration (61 and 62 here), so they go in at once
    // without a wait, and the target combination is expanded.
    EncodeFolderFiles(page, {{"one", "/p/1.mp3", 61, 128, 1, 0}, {"two", "/p/2.mp3", 62, 128, 1, 0}});
    window->DropOn(page, false, Find("B"));
    EXPECT_EQ(Layout(), QStringLiteral("A: %1 %2 %3 /x.mp3; B: /p/1.mp3 /p/2.mp3").arg(a, b, c));
    EXPECT_EQ(Find("/p/2.mp3")->Data.Duration, 62);
    EXPECT_TRUE(Find("B")->isExpanded());
}

TEST_F(CombinationsEditTest, ClicksSelectSiblingsOnlyInTheOrderPicked)
{
    Load("A: /a1.mp3 /a2.mp3 /a3.mp3; B: /b1.mp3");
    window->show();
    window->TVCombinaciones->expandAll();
    // Clicks the centre of the node's row in the viewport with the given button and modifiers.
    const auto click = [this](const char* name, Qt::KeyboardModifiers modifiers = {},
                              Qt::MouseButton button = Qt::LeftButton) {
        TCombinationsTree* tree = window->TVCombinaciones;
        QTest::mouseClick(tree->viewport(), button, modifiers, tree->visualItemRect(Find(name)).center());
    };
    // Gives the selection's names in the order that SelectedNodes keeps them.
    const auto selected = [this] {
        QStringList names;
        for (const TCombiItem* node : window->TVCombinaciones->SelectedNodes())
            names.append(node->Data.Name);
        return names.join(' ').toStdString();
    };
    // Ctrl+clicks add to the selection in click order, not in tree order.
    click("/a1.mp3");
    click("/a3.mp3", Qt::ControlModifier);
    click("/a2.mp3", Qt::ControlModifier);
    EXPECT_EQ(selected(), "/a1.mp3 /a3.mp3 /a2.mp3");
    // Ctrl+click on a selected node deselects it and opens no rename.
    click("/a3.mp3", Qt::ControlModifier);
    EXPECT_EQ(selected(), "/a1.mp3 /a2.mp3");
    // Waiting past the double-click interval gives any delayed rename time to start, so the check
    // below would catch it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(window->TVCombinaciones->Editing());
    // A node under another parent starts the selection again.
    click("/b1.mp3", Qt::ControlModifier);
    EXPECT_EQ(selected(), "/b1.mp3");
    click("/a1.mp3");
    // Shift+click selects the range between siblings in tree order. A Shift+click under another
    // parent starts again with that node alone.
    click("/a3.mp3", Qt::ShiftModifier);
    EXPECT_EQ(selected(), "/a1.mp3 /a2.mp3 /a3.mp3");
    click("/b1.mp3", Qt::ShiftModifier);
    EXPECT_EQ(selected(), "/b1.mp3");
    // A right click replaces the selection with the node and makes it the current item.
    click("B", {}, Qt::RightButton);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(window->TVCombinaciones->currentItem(), Find("B"));
}

// The encoded node list is empty, so the nodes moved come from the window's selection. Dropped on
// a combination, they go to its top in reverse order, as a cut does. Dropped on a theme, they go
// in before it. A dragged node that is the target keeps its place.
TEST_F(CombinationsEditTest, TreeDropsMoveTheSelectionAndSkipTheTarget)
{
    struct MoveCase {
        QStringList selected;
        const char* target;
        const char* expected;
    };
    const MoveCase cases[] = {
        {{"/a1.mp3", "/a2.mp3"}, "B", "A: /a3.mp3; B: /a2.mp3 /a1.mp3 /b1.mp3"},
        {{"/a3.mp3"}, "/a1.mp3", "A: /a3.mp3 /a1.mp3 /a2.mp3; B: /b1.mp3"},
        // The target is one of the dragged nodes: it stays where it is.
        {{"/a2.mp3", "/a3.mp3"}, "/a2.mp3", "A: /a1.mp3 /a3.mp3 /a2.mp3; B: /b1.mp3"},
        {{"B"}, "A", "B: /b1.mp3; A: /a1.mp3 /a2.mp3 /a3.mp3"},
    };
    for (const MoveCase& c : cases) {
        Load("A: /a1.mp3 /a2.mp3 /a3.mp3; B: /b1.mp3");
        Select(c.selected);
        QMimeData data;
        EncodeCombinationNodes(data, {});
        window->DropOn(data, true, Find(c.target));
        EXPECT_EQ(Layout(), c.expected) << c.expected;
        window.reset();
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
    }
}

// A rename to an existing file takes its name and reads its duration. A rename to a missing file
// asks first: Yes keeps the old name and duration, No keeps the new name with a duration of 0. An
// empty name leaves a combination unchanged, and any other name renames it.
TEST_F(CombinationsEditTest, RenamesCheckTheFileAndRefuseAnEmptyName)
{
    const QString other = Wav("other.wav");
    struct RenameCase {
        const char* node;
        QString text;
        int answer; // the question's answer, 0 when no question comes
        QString name;
        int64_t duration;
    };
    const RenameCase cases[] = {
        {"/a.mp3", other, 0, other, 1},
        {"/a.mp3", "/gone.mp3", QMessageBox::Yes, "/a.mp3", 60},
        {"/a.mp3", "/gone.mp3", QMessageBox::No, "/gone.mp3", 0},
        {"A", "", 0, "A", 0},
        {"A", "Pop", 0, "Pop", 0},
    };
    for (const RenameCase& c : cases) {
        Load("A: /a.mp3");
        TCombiItem* node = Find(c.node);
        if (c.answer != 0)
            dialogs.ExpectButton(QMessageBox::StandardButton(c.answer));
        window->NodeEdited(node, c.text);
        // Renames to a file are checked on a worker, so the node is looked at only after the edits
        // are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ReadingEdits(); }));
        if (c.answer != 0) {
            EXPECT_EQ(dialogs.Shown().last().text,
                      QString::fromUtf8("El fichero renombrado no existe. ¿Deseas dejarlo como estaba?"));
        }
        EXPECT_EQ(node->text(0), c.name);
        EXPECT_EQ(node->Data.Name, c.name);
        EXPECT_EQ(node->Data.Duration, c.duration);
        window.reset();
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
    }
}

// Only the queue's entries with a file name become themes, keeping their durations. The line-in
// and the "News" entry have none and are left out. CombinationExists ignores case, as "MORNING"
// shows.
TEST_F(CombinationsEditTest, TheChannelsQueueBecomesACombinationOfItsFiles)
{
    EXPECT_FALSE(window->CombinationExists("Morning"));
    const QList<TTemaData> queue{{"a", "/m/a.mp3", 100, 128, 1, 0},
                                 {"[LINEIN 30]", "", 30, 0, 1, 1},
                                 {"News", "", 0, 0, 1, 2},
                                 {"b", "/m/b.mp3", 200, 128, 1, 0}};
    // A window never shown has no tree yet: the root is made first.
    ASSERT_TRUE(window->AddCombinationFromList("Morning", queue));
    EXPECT_EQ(Layout(), "Morning: /m/a.mp3 /m/b.mp3");
    EXPECT_EQ(Find("/m/b.mp3")->Data.Duration, 200);
    EXPECT_TRUE(window->CombinationExists("MORNING"));
    EXPECT_FALSE(window->CombinationExists("Evening"));
}

TEST_F(CombinationsEditTest, RowsShowTheirStateTheCircleAndTheInfoBox)
{
    // The role colours are global, so they are saved here and put back at the end for later tests.
    const auto savedColors = RoleColors;
    RoleColors[RoleCombinations] = 0x000000;
    RoleColors[RoleCombinationsCut] = 0x00FF00;
    RoleColors[RoleCombinationsSelected] = 0xFF0000;
    RoleColors[RoleCombinationsInfo] = 0x808080;
    Load("A: /a.mp3; B:");
    const auto paint = [&](const char* name) {
        QImage row(300, 18, QImage::Format_RGB32);
        QPainter painter(&row);
        window->TVCombinaciones->PaintNode(painter, row.rect(), *Find(name));
        return row;
    };
    const QColor red(Qt::red);
    // A, level 1, collapsed with a child: a circle at x 30 with both strokes, the line on to the image.
    QImage a = paint("A");
    EXPECT_EQ(a.pixelColor(28, 9), red);
    EXPECT_EQ(a.pixelColor(30, 6), red);
    EXPECT_EQ(a.pixelColor(40, 9), red);
    EXPECT_EQ(a.pixelColor(30, 0), red);  // up to the row above
    EXPECT_EQ(a.pixelColor(30, 17), red); // B follows at the same level
    EXPECT_EQ(a.pixelColor(5, 2), QColor(Qt::black));
    // The top-right pixel falls in the info box and has the info role's colour.
    EXPECT_EQ(a.pixelColor(299, 0), QColor(0x80, 0x80, 0x80));
    Find("A")->setExpanded(true);
    a = paint("A");
    // Once A is expanded, the circle's vertical stroke goes and the horizontal one stays.
    EXPECT_NE(a.pixelColor(30, 6), red);
    EXPECT_EQ(a.pixelColor(28, 9), red);
    // B has no sibling after it and no children: no line down, no circle.
    const QImage b = paint("B");
    // B is last at its level and has no children, so its line stops inside the row and no circle
    // is drawn.
    EXPECT_NE(b.pixelColor(30, 17), red);
    EXPECT_EQ(b.pixelColor(30, 9), red);
    Select({"B"});
    // With these role values, a selected row's background is blue and a cut row's background is
    // green.
    EXPECT_EQ(paint("B").pixelColor(5, 2), QColor(Qt::blue));
    Select({"/a.mp3"});
    window->CopySelected(1);
    EXPECT_EQ(paint("/a.mp3").pixelColor(5, 2), QColor(Qt::green));
    RoleColors = savedColors;
}

} // namespace
