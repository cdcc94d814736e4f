/*
 * Exercises the file-search window against a temporary folder that holds three empty files. The
 * tests cover where its starting path comes from, a full search and a stop, the drag data built
 * from selected hits, and how its buttons and status bar paint. Each test edits the global station
 * options. The fixture copies them when it is built and restores them in TearDown, so no setting
 * leaks into the next test.
 */
#include "library/SearchFiles.h"

#include "PictureSearch.h"
#include "TempFolder.h"
#include "foundation/General.h"
#include "foundation/Options.h"
#include "playout/QueueMimeTypes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class SearchFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.IsValid());
        // Three files give the search a known count; they are created empty because only their
        // names matter.
        for (const char* name : {"a.mp3", "b.mp3", "c.wav"}) {
            QFile file(tree.File(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { StationOptions = saved; }

    TempFolder tree;
    // Copied when the fixture is constructed, before SetUp or any test body changes LastSearchDir.
    TOptions saved = StationOptions;
};

TEST_F(SearchFilesTest, InitialPathComesFromTheSettingsOrTheProgramFolder)
{
    // An empty stored path is returned empty before showing; once shown, the edit box falls back
    // to the program folder.
    for (const QString& stored : {tree.Path(), QString()}) {
        StationOptions.LastSearchDir = stored;
        TFSearchFiles window;
        EXPECT_EQ(window.GetInitialPath(), stored) << "before the first showing";
        window.show();
        EXPECT_EQ(window.EInitialPath->text(), stored.isEmpty() ? ProgramFolder() : stored);
        EXPECT_EQ(window.windowTitle(), MainTitle + " - searching files");
    }
}

TEST_F(SearchFilesTest, SearchFillsTheListAndDragsTheSelectedHitsInListOrder)
{
    StationOptions.LastSearchDir = tree.Path();
    auto window = std::make_unique<TFSearchFiles>();
    window->show();
    EXPECT_FALSE(window->BStop->isEnabled());
    window->BSearch->click();
    EXPECT_FALSE(window->BSearch->isEnabled());
    EXPECT_TRUE(window->BStop->isEnabled());
    // The search ends asynchronously, so events are pumped for up to 20 seconds until the Search
    // button is enabled again.
    QDeadlineTimer deadline(20000);
    while (!window->BSearch->isEnabled() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(window->SB->currentMessage(), "End of search - Files found: 3");
    EXPECT_FALSE(window->BStop->isEnabled());

    QAbstractItemModel* model = window->LBSearchFiles->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Rows are passed as 2 then 0, yet the decoded paths come back as a.mp3 then c.wav: the drag
    // data follows list order, not selection order.
    std::unique_ptr<QMimeData> mime(model->mimeData({model->index(2, 0), model->index(0, 0)}));
    EXPECT_EQ(DecodeSearchFiles(*mime), (QStringList{tree.File("a.mp3"), tree.File("c.wav")}));

    // Stop while a search of a missing folder may still run: the window is idle at once.
    window->EInitialPath->setText(tree.File("missing"));
    window->BSearch->click();
    window->BStop->click();
    EXPECT_EQ(window->SB->currentMessage(), "stop");
    EXPECT_TRUE(window->BSearch->isEnabled());
    window.reset(); // destroyed with a worker possibly still winding down
    deadline = QDeadlineTimer(20000);
    // The worker count must reach zero after the window is gone, so destroying the window
    // mid-search leaves no scan running.
    while (TmFileScan::RunningWorkers() != 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(TmFileScan::RunningWorkers(), 0);
}

TEST_F(SearchFilesTest, SearchAndStopShowGlyphsOfTheirOwn)
{
    TFSearchFiles window;
    window.show();
    // Stop is enabled by hand so both buttons paint in their enabled state.
    window.BStop->setEnabled(true);
    QList<QImage> glyphs;
    for (QPushButton* button : {window.BSearch, window.BStop}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage glyph = button->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(glyph.isNull());
        // The icon's 16 x 16 pixmap must be found inside the grabbed button, proving the glyph is
        // actually drawn there.
        EXPECT_TRUE(FindPicture(button->grab().toImage(), glyph).has_value());
        glyphs.append(glyph);
    }
    EXPECT_NE(glyphs[0], glyphs[1]);
}

TEST_F(SearchFilesTest, TheStatusTextShowsOnItsBar)
{
    TFSearchFiles window;
    window.show();
    window.BStop->setEnabled(true);
    window.BStop->click();
    ASSERT_EQ(window.SB->currentMessage(), "stop");
    // The bar as the window paints it: its text must differ from what lies behind it.
    const QImage bar = window.grab().toImage().copy(window.SB->geometry());
    std::set<QRgb> colours;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            colours.insert(bar.pixel(x, y));
    // More than one colour inside the bar's rectangle means some text was drawn over its
    // background.
    EXPECT_GT(colours.size(), 1u);
}

} // namespace
