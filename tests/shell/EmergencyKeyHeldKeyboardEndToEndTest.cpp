// The emergency key on the real station while it holds the keyboard itself, under a private X server
// with real input: X leaves the desktop's grab of Ctrl+F12 out then and hands the key to the station,
// where a window's Move or Size, the queue's context menu or a window menu would take it. The
// key goes on air all the same, and whatever held the keyboard goes on holding it.
#include "FileBytes.h"
#include "PollUntil.h"
#include "ProgramScreen.h"
#include "StationScreen.h"
#include "StationScreenLayout.h"
#include "TempFolder.h"
#include "WavWriter.h"
#include "XTestInput.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QRect Folders = Outer(FoldersClient);
const QPoint Caption = Folders.topLeft() + QPoint(300, 12);
// A point of channel 1's queue, below its controls, with room below for its menu.
const QPoint Queue = ChannelClient.topLeft() + QPoint(320, 300);

class EmergencyKeyHeldKeyboardEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingScreenTool(false); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        ASSERT_NO_FATAL_FAILURE(StageStation(folder));
        ASSERT_TRUE(QFile::copy(SZ_TASTREL_LIBRARY, folder.File("libTastrel.so")));
        ASSERT_TRUE(StageSignatureSkin(folder.Path()));
        ASSERT_TRUE(QDir().mkpath(folder.File("jingles")));
        ASSERT_TRUE(testing_support::WriteWav(folder.File("jingles/sos.wav"), {}, 13230,
                                              testing_support::Sine(440, 0.5, 44100)));
        ASSERT_NO_FATAL_FAILURE(StartScreen({1280, 1024}, folder.Path(), false, xvfb, windowManager));
        // The emergency page lists the one jingle; the day's log keeps the key's level-2 line.
        station = {folder.File("Sonvelazodu"), folder.Path(), xvfb->Display(), "trace S11",
                   StationLayout(true) +
                       "[log]\r\nlevel=2\r\n[Folder0]\r\nname=JINGLES\r\n[FolderDirs0]\r\n" +
                       folder.File("jingles") + "=\r\n"};
    }

    // The day's lines of the emergency key.
    int KeyLines() const
    {
        int lines = 0;
        for (const QFileInfo& log : QDir(folder.File("logs")).entryInfoList({"*.log"}, QDir::Files))
            for (const QByteArray& line : ReadBytes(log.filePath()).split('\n'))
                lines += QString::fromUtf8(line).section(' ', 2, 5) == QLatin1String("0 12 105 -1");
        return lines;
    }

    TempFolder folder;
    std::unique_ptr<testing_support::XvfbServer> xvfb;
    std::unique_ptr<WindowManagerSession> windowManager;
    ProgramScreen station;
};

TEST_F(EmergencyKeyHeldKeyboardEndToEndTest, CtrlF12GoesOnAirWhileTheStationHoldsTheKeyboard)
{
    ASSERT_TRUE(station.Session(SignatureSkin, [&](XTestInput& x) {
        const auto menuAt = [&](QPoint at) { return !x.PopupAt(at + QPoint(4, 4)).isNull(); };
        // A right click there until its menu shows: a click as the last menu closes may go to that one.
        const auto openMenu = [&](QPoint at) {
            for (int tries = 0; tries < 3 && !menuAt(at); ++tries) {
                x.Click(at, 3);
                PollUntil([&] { return menuAt(at); }, 3000);
            }
            ASSERT_TRUE(menuAt(at));
        };
        // The window menu's item, chosen by its key; the move or size runs once it holds the pointer.
        const auto fromWindowMenu = [&](const char* item) {
            return [&x, menuAt, openMenu, item] {
                ASSERT_NO_FATAL_FAILURE(openMenu(Caption));
                x.TypeKey(item);
                ASSERT_TRUE(PollUntil([&] { return !menuAt(Caption) && !x.PointerGrabbable(); }));
            };
        };
        struct Holder {
            const char* name;
            std::function<void()> start;
            std::function<bool()> holds;
        };
        const Holder holders[] = {
            {"Move", fromWindowMenu("m"), [&] { return !x.PointerGrabbable(); }},
            {"Size", fromWindowMenu("s"), [&] { return !x.PointerGrabbable(); }},
            {"the queue's context menu", [&] { openMenu(Queue); }, [&] { return menuAt(Queue); }},
            {"the window menu", [&] { openMenu(Caption); }, [&] { return menuAt(Caption); }},
        };
        // What the desktop's grab would take goes on air; F12 alone stays the holder's.
        struct Keys {
            const char* name;
            std::vector<const char*> modifiers;
            int lines;
        };
        const Keys keys[] = {
            {"Ctrl+F12", {"Control_L"}, 1},
            {"Ctrl+Shift+F12", {"Control_L", "Shift_L"}, 1},
            {"F12", {}, 0},
        };
        // The emergency page is read, and the folders window shows its skinned caption where the
        // settings put it.
        ASSERT_TRUE(
            PollUntil([&] { return ReadBytes(folder.File("record.txt")).contains("trace folders loaded"); }));
        const QRect caption(Folders.topLeft(), QSize(Folders.width(), 24));
        ASSERT_TRUE(PollUntil([&] {
            return PixelsIn(x.Screen(), caption, CellColours("top.bmp", {1, 2})) >= 1000;
        }));
        for (const Holder& holder : holders) {
            for (const Keys& key : keys) {
                SCOPED_TRACE(std::string(holder.name) + ", " + key.name);
                ASSERT_NO_FATAL_FAILURE(holder.start());
                const int before = KeyLines();
                for (const char* modifier : key.modifiers)
                    x.Key(modifier, true);
                x.TypeKey("F12");
                for (const char* modifier : key.modifiers)
                    x.Key(modifier, false);
                if (key.lines > 0)
                    EXPECT_TRUE(PollUntil([&] { return KeyLines() == before + key.lines; }, 5000));
                else
                    EXPECT_FALSE(PollUntil([&] { return KeyLines() != before; }, 500));
                EXPECT_EQ(KeyLines(), before + key.lines);
                EXPECT_TRUE(holder.holds()) << "the key is not the holder's";
                x.TypeKey("Escape");
                ASSERT_TRUE(PollUntil([&] { return !holder.holds(); }, 5000));
            }
        }
    }));
}

} // namespace
