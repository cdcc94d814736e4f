// The logo window's picture and its path, and the about window's key to the author window.
#include "DialogAnswerer.h"
#include "HungShare.h"
#include "TempFolder.h"

#include "foundation/General.h"
#include "foundation_gui/Settings.h"
#include "platform/IniFile.h"
#include "platform_gui/PageControl.h"
#include "shell/About.h"
#include "shell/Logo.h"
#include "shell/MyAbout.h"
#include "shell/Pictures.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// None writes no file, Good a red image, Garbage a text that starts like a bitmap, and Metafile a
// metafile header followed by padding.
enum class Content { None, Good, Garbage, Metafile };

struct LogoCase {
    const char* name;
    const char* logoFile;     // the stored path, relative to the station folder
    Content stored;           // what that file holds
    Content fallback;         // what "logo.bmp" of the station folder holds
    QSize expectedSize;       // the picture's and the window's size
    const char* expectedPath; // what the next save writes, relative to the station folder
};

// Sentinel size: a case using it is compared with BuiltInLogo().size(), which can only be read
// once the application runs.
const QSize BuiltIn(-1, -1); // the built-in picture's size, known once the application runs
// The stored, fallback and built-in pictures have different sizes, so the shown size tells which
// file was read.
const QSize Stored(64, 48);
const QSize Fallback(50, 30);

void Write(const QString& path, Content content, QSize size)
{
    switch (content) {
    case Content::None:
        return;
    case Content::Good: {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format follows the extension: ".png" gives PNG and any other gives BMP.
        ASSERT_TRUE(image.save(path, path.endsWith(".png") ? "PNG" : "BMP"));
        return;
    }
    case Content::Garbage:
    case Content::Metafile: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A placeable metafile's header, which the picture reader does not know.
        file.write(content == Content::Metafile
                       ? QByteArray::fromHex("d7cdc69a000000000000e803e80360") + QByteArray(64, 1)
                       : QByteArray("BM this is not a bitmap at all"));
        return;
    }
    }
}

// Asks for the picture and waits until it is read.
void Load(TFLogo& logo)
{
    // LoadLogo returns before the file is read; Loading() stays true until the picture is in
    // place.
    logo.LoadLogo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logo.Loading(); }));
}

class LogoTest : public ::testing::TestWithParam<LogoCase> {
protected:
    // AppDir and LogoFile are globals: they are saved here and restored in TearDown. AppDir points
    // at the temp folder, so the fallback "logo.bmp" is looked for there.
    void SetUp() override
    {
        savedAppDir = AppDir;
        savedLogo = LogoFile;
        AppDir = folder.Path();
    }
    // SettingsIni is dropped so that no later test writes into this test's deleted folder.
    void TearDown() override
    {
        AppDir = savedAppDir;
        LogoFile = savedLogo;
        SettingsIni.reset();
    }

    TempFolder folder;
    QString savedAppDir;
    QString savedLogo;
};

TEST_P(LogoTest, PictureSizeAndSavedPath)
{
    const LogoCase& c = GetParam();
    Write(folder.File(c.logoFile), c.stored, Stored);
    Write(folder.File("logo.bmp"), c.fallback, Fallback);
    TFLogo logo;
    // LogoFile is set only after the window is made, right before the load reads it.
    LogoFile = folder.File(c.logoFile);
    Load(logo);

    const QSize expected = c.expectedSize == BuiltIn ? BuiltInLogo().size() : c.expectedSize;
    EXPECT_EQ(logo.Image1->pixmap().size(), expected);
    EXPECT_EQ(logo.size(), expected);
    // A missing file has its path replaced by the station folder's logo.bmp. A file that exists
    // but cannot be read keeps its path (see the cases below).
    EXPECT_EQ(LogoFile, folder.File(c.expectedPath));

    // SaveSettings writes LogoFile as [logo] file, so the path chosen by the load persists.
    SettingsIni = std::make_unique<platform::IniFile>(folder.File("Sonvelazodu.ini"));
    SaveSettings({});
    EXPECT_EQ(platform::IniFile(folder.File("Sonvelazodu.ini")).ReadString("logo", "file", {}),
              folder.File(c.expectedPath));
}

// For example, BadFileKeepsPicture has a good logo.bmp present, yet shows the built-in picture and
// keeps station.bmp: the fallback applies only to a missing file, not an unreadable one.
INSTANTIATE_TEST_SUITE_P(Files, LogoTest,
                         ::testing::Values(LogoCase{"MissingFallsBackToBuiltIn", "gone.bmp", Content::None,
                                                    Content::None, BuiltIn, "logo.bmp"},
                                           LogoCase{"MissingFallsBackToStationLogo", "gone.bmp",
                                                    Content::None, Content::Good, Fallback, "logo.bmp"},
                                           LogoCase{"GoodBitmap", "station.bmp", Content::Good, Content::Good,
                                                    Stored, "station.bmp"},
                                           LogoCase{"GoodPng", "station.png", Content::Good, Content::None,
                                                    Stored, "station.png"},
                                           LogoCase{"BadFileKeepsPicture", "station.bmp", Content::Garbage,
                                                    Content::Good, BuiltIn, "station.bmp"},
                                           LogoCase{"MetafileKeepsPicture", "station.wmf", Content::Metafile,
                                                    Content::None, BuiltIn, "station.wmf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed second load leaves the first picture (64 x 48) and the window's size as they were.
TEST_F(LogoTest, BadFileKeepsThePreviousPicture)
{
    Write(folder.File("first.bmp"), Content::Good, Stored);
    // The size is ignored for Garbage content.
    Write(folder.File("bad.bmp"), Content::Garbage, {});
    TFLogo logo;
    LogoFile = folder.File("first.bmp");
    Load(logo);
    LogoFile = folder.File("bad.bmp");
    Load(logo);
    EXPECT_EQ(logo.Image1->pixmap().size(), Stored);
    EXPECT_EQ(logo.size(), Stored);
}

// The first showing loads the picture named by the settings' [logo] file.
TEST_F(LogoTest, FirstShowingReadsTheSettings)
{
    Write(folder.File("station.bmp"), Content::Good, Stored);
    platform::IniFile(folder.File("Sonvelazodu.ini")).WriteString("logo", "file", folder.File("station.bmp"));
    SettingsIni = std::make_unique<platform::IniFile>(folder.File("Sonvelazodu.ini"));
    TFLogo logo;
    logo.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logo.Loading(); }));
    EXPECT_EQ(LogoFile, folder.File("station.bmp"));
    EXPECT_EQ(logo.size(), Stored);
    // Later showings keep what was loaded.
    logo.hide();
    // The settings change between showings, yet the second showing starts no load and LogoFile
    // stays as it was.
    SettingsIni->WriteString("logo", "file", folder.File("gone.bmp"));
    logo.show();
    EXPECT_FALSE(logo.Loading());
    EXPECT_EQ(LogoFile, folder.File("station.bmp"));
}

// The picture on a share that hangs, chosen or as the fallback of a missing one, at the first showing
// and from the Logo button: the GUI thread never touches the share, the window keeps its picture while
// the share hangs, and takes the new one once it answers.
TEST_F(LogoTest, APictureOnAShareThatHangsIsReadOnAWorkerAndShownOnceRead)
{
    HungShare share(folder.Path());
    Write(share.File("station.bmp"), Content::Good, Stored);
    Write(share.File("logo.bmp"), Content::Good, Fallback);
    struct Case {
        const char* what;
        const char* logoFile; // on the share
        bool fallbackOnShare; // the station folder is on the share
        bool firstShowing;    // else the Logo button
        QSize expected;
        const char* expectedPath;
    };
    const Case cases[] = {
        {"chosen, first showing", "station.bmp", false, true, Stored, "station.bmp"},
        {"chosen, Logo button", "station.bmp", false, false, Stored, "station.bmp"},
        {"fallback of a missing picture", "gone.bmp", true, false, Fallback, "logo.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the fallback case the station folder is on the share too, with a trailing separator,
        // so logo.bmp is also read from the hanging share.
        AppDir = c.fallbackOnShare ? share.Path() + "/" : folder.Path();
        SettingsIni = std::make_unique<platform::IniFile>(folder.File("Sonvelazodu.ini"));
        SettingsIni->WriteString("logo", "file", share.File(c.logoFile));
        LogoFile = share.File(c.logoFile);
        TFLogo logo;
        // The share hangs before the load starts, so any access to it blocks until Release.
        share.Hang();
        // The load is started either by the first showing or directly, as the Logo button does.
        c.firstShowing ? logo.show() : logo.LoadLogo();
        // A held call shows that a worker is blocked on the share, while GuiCalls proves the GUI
        // thread made none.
        EXPECT_TRUE(QTest::qWaitFor([] { return HungShare::HeldNow() > 0; })) << "the share was never asked";
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        // While the share hangs, the window still shows the built-in picture.
        EXPECT_EQ(logo.Image1->pixmap().size(), BuiltInLogo().size());
        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !logo.Loading(); }));
        EXPECT_EQ(HungShare::GuiCalls(), 0);
        EXPECT_EQ(logo.Image1->pixmap().size(), c.expected);
        EXPECT_EQ(logo.size(), c.expected);
        EXPECT_EQ(LogoFile, share.File(c.expectedPath));
    }
}

struct KeyCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool opens;
};

class AboutKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AboutKeyTest, CtrlAltAOpensTheAuthorWindow)
{
    const KeyCase& c = GetParam();
    TFAbout about;
    TFMyAbout author;
    // The global FMyAbout points at this local author window so that the key opens it. It is
    // cleared before the window goes out of scope.
    FMyAbout = &author;
    {
        // The answerer lives only in this block, so it is gone before FMyAbout is reset.
        ScriptedDialogAnswerer answerer;
        if (c.opens)
            answerer.ExpectWindow(QMessageBox::Ok, {});
        QTest::keyClick(&about, Qt::Key_A, c.modifiers);
        if (c.opens) {
            // The one window shown is titled "About", the author window's title (see MyAboutTest).
            ASSERT_EQ(answerer.Shown().size(), 1);
            EXPECT_EQ(answerer.Shown()[0].caption, "About");
        }
    }
    FMyAbout = nullptr;
}

// Only Ctrl+Alt+A, with or without the keypad flag, opens the window; an added Shift, or either
// modifier alone, does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, AboutKeyTest,
    ::testing::Values(
        KeyCase{"CtrlAlt", Qt::ControlModifier | Qt::AltModifier, true},
        KeyCase{"CtrlAltKeypad", Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier, true},
        KeyCase{"CtrlAltShift", Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, false},
        KeyCase{"CtrlOnly", Qt::ControlModifier, false}, KeyCase{"AltOnly", Qt::AltModifier, false},
        KeyCase{"None", Qt::NoModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AboutTest, ReleaseCaptionAndClientSize)
{
    TFAbout about;
    EXPECT_EQ(about.windowTitle(), "About of");
    EXPECT_EQ(about.LRelease->text(), "Sonvela 1.5");
    // The about window's size equals its picture's size.
    EXPECT_EQ(about.size(), about.IAbout->pixmap().size());
}

TEST(MyAboutTest, EveryShowingSelectsTheAuthorPage)
{
    TFMyAbout author;
    EXPECT_EQ(author.windowTitle(), "About");
    EXPECT_EQ(author.OKButton->text(), "&Close");
    for (int showing = 0; showing < 2; ++showing) {
        // Page 1 is selected before each showing, so each show must itself switch back to the
        // author page.
        author.PC->SetActivePageIndex(1);
        author.show();
        EXPECT_EQ(author.PC->ActivePage(), author.TSAuthor);
        // The Close button hides the window; the loop then shows it a second time.
        QTest::mouseClick(author.OKButton, Qt::LeftButton);
        EXPECT_FALSE(author.isVisible());
    }
}

} // namespace
