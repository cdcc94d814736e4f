/*
 * Sets up the test kit: the manager acts with no delay, captions use a pinned font, and a fresh
 * skin component finishes loading before any test uses it. Write puts a fixture's package into the
 * temporary folder; Load sets the file, activates the component if needed, waits for loading to
 * end and runs the manager's pending action. ObjectAt and CellAt read signature colours back by
 * integer division.
 */
#include "SkinKit.h"
#include "ControlsFound.h"

#include "Drawing.h"
#include "skin/SkinManager.h"
#include "skin/WindowSkinner.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

SkinKit::SkinKit()
{
    TSkinManage::SetActionDelay(0);
    TWndSkinForm::SetCaptionFont(PinnedFont(13).ToQFont());
    data = std::make_unique<TSkinData>();
    data->finishLoading();
}

SkinKit::~SkinKit()
{
    data.reset();
    delete SkinManager;
}

QString SkinKit::Write(const skinbuilder::SkinFixture& fixture, const QString& name)
{
    return WriteBytes(fixture.Package(), name);
}

QString SkinKit::WriteBytes(const QByteArray& bytes, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

void SkinKit::SetSkinFile(const QString& path)
{
    data->SetSkinFile(path);
    // qWaitFor processes events until loading has ended or its timeout passes, and returns which
    // happened.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !data->Loading(); }));
}

void SkinKit::Load(const QString& path)
{
    data->SetSkinFile(path);
    if (!data->Active())
        data->SetActive(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !data->Loading(); }));
    RunPending();
}

void SkinKit::RunPending()
{
    SkinManager->RunPendingAction();
}

void SkinKit::ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

void SkinKit::ShowSkinned(QWidget& window, const skinbuilder::SkinFixture& fixture)
{
    ShowActive(&window);
    Load(Write(fixture));
    EXPECT_TRUE(WaitForControlsFound(&window));
}

TWndSkinForm* SkinKit::SkinnerOf(const QWidget* window)
{
    // Null when no manager exists.
    return SkinManager ? SkinManager->FindSkinner(window) : nullptr;
}

int ObjectAt(const QImage& image, QPoint point)
{
    // Red 18 gives object 3, and green 25 gives cell 2, since the division truncates.
    return qRed(image.pixel(point)) / 6;
}

int CellAt(const QImage& image, QPoint point)
{
    return qGreen(image.pixel(point)) / 10;
}
