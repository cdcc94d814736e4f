/*
 * Runs the combinations window against a temporary station folder, with the global paths, main
 * title and log pointed there for the life of each test. The constructor saves those globals
 * before changing them and sends every log line into logLines through Log.Memo. It then creates
 * the window with its reload timer stopped, so a file check happens only when a test calls Check.
 * The destructor destroys the window before detaching the log, so lines logged while the window
 * closes still reach logLines, and then puts the saved globals back. WriteTree and LayoutOf
 * convert between the "name: theme theme; ..." text and the tree.
 */
#include "CombinationsFixture.h"

#include "Fixtures.h"
#include "WavWriter.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "library/CombinationsFile.h"
#include "library/CombinationsTree.h"

#include <QTest>
#include <QTreeWidget>

using library::TCombiItem;
using library::testing::Node;

CombinationsFixture::CombinationsFixture()
    : savedAppDir_(AppDir), savedPath_(CombinationsPath), savedLogDir_(LogDir), savedTitle_(MainTitle)
{
    AppDir = station.Path();
    CombinationsPath = station.File("combinations.dat");
    MainTitle = "Sonvela Zodu";
    LogDir = station.Path() + "logs/";
    Log.Level = -1;
    Log.FileName = Log.DailyLogFileName();
    Log.OpenLogFile();
    // The memo lambda captures this, so it has to be cleared before the fixture is gone, which the
    // destructor does.
    Log.Memo = [this](const QString& line) { logLines.append(line); };
    window = std::make_unique<TFCombinations>();
    // Tests run the check themselves.
    window->TimerReloadFile.stop();
}

CombinationsFixture::~CombinationsFixture()
{
    window.reset();
    Log.Memo = nullptr;
    Log.CloseLogFile();
    Log.Closed = true;
    // Tying both sides assigns each saved value back to its global in one statement.
    std::tie(AppDir, CombinationsPath, LogDir, MainTitle) =
        std::tie(savedAppDir_, savedPath_, savedLogDir_, savedTitle_);
    // savedOptions_ copied StationOptions in its member initializer, before the constructor body
    // or the window could change it.
    StationOptions = savedOptions_;
}

void CombinationsFixture::WriteTree(const QString& path, const QString& layout)
{
    QTreeWidget tree;
    auto* root = Node("COMBINACIONES", 0);
    tree.addTopLevelItem(root);
    // For "A: /x.mp3 /y.mp3; B:" this gives a root with combination A holding two theme nodes and
    // B holding none; the empty part after a trailing ';' is skipped.
    for (const QString& part : layout.split(';', Qt::SkipEmptyParts)) {
        const QString name = part.section(':', 0, 0).trimmed();
        auto* combination = Node(name, 1);
        root->addChild(combination);
        // section(':', 1) keeps everything after the first colon, so a theme path that itself
        // holds ':' stays whole.
        for (const QString& theme : part.section(':', 1).split(' ', Qt::SkipEmptyParts))
            combination->addChild(Node(theme, 2, 60));
    }
    ASSERT_TRUE(library::SaveTreeToFile(&tree, path).ok);
}

QString CombinationsFixture::LayoutOf(const TFCombinations& combinations)
{
    QStringList parts;
    const QTreeWidgetItem* root = combinations.TVCombinaciones->topLevelItem(0);
    // A missing root ends the loop at once, so an empty tree reads back as an empty string.
    for (int i = 0; root && i < root->childCount(); ++i) {
        QString part = root->child(i)->text(0) + ':';
        for (int t = 0; t < root->child(i)->childCount(); ++t)
            part += ' ' + root->child(i)->child(t)->text(0);
        parts.append(part);
    }
    return parts.join("; ");
}

TCombiItem* CombinationsFixture::Find(const QString& name) const
{
    const QList<QTreeWidgetItem*> found =
        window->TVCombinaciones->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // With duplicate names anywhere in the tree, the first item findItems returns is used.
    return found.isEmpty() ? nullptr : library::CombiItem(found.first());
}

void CombinationsFixture::Select(const QStringList& names)
{
    window->TVCombinaciones->clearSelection();
    for (const QString& name : names) {
        TCombiItem* node = Find(name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        window->TVCombinaciones->setCurrentItem(node, 0, QItemSelectionModel::Select);
    }
}

QString CombinationsFixture::Wav(const QString& name) const
{
    const QString path = station.File(name);
    // Every sample is 0.0, and 8000 frames at 8000 Hz give the one second of silence.
    EXPECT_TRUE(testing_support::WriteWav(path, {8000, 1, 8}, 8000, [](int64_t, int) { return 0.0; }));
    return path;
}

QStringList CombinationsFixture::ErrorLines() const
{
    QStringList errors;
    for (const QString& line : logLines)
        if (line.section(' ', 2, 2) == "1")
            errors.append(line);
    return errors;
}

void CombinationsFixture::Show()
{
    window->DoFirstShow();
}

void CombinationsFixture::Check(TFCombinations& combinations)
{
    combinations.ReloadFileTimer();
    // Gives the asynchronous look at the file up to 10 s to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combinations.CheckingFile(); }, 10000));
}
