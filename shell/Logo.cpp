/*
 * The logo window shows a built-in picture until its first showing. It then reads the logo path
 * from the settings and loads that file through a FileWorker, away from the GUI thread. The
 * worker's result sets the path and, when the bytes decoded, the picture. The window always takes
 * the size of its picture, and a left press on the picture drags it.
 */
#include "shell/Logo.h"

#include "foundation/General.h"
#include "foundation_gui/WindowHelpers.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/RegularFile.h"
#include "platform_gui/WorkArea.h"
#include "shell/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The picture a regular file holds, read without waiting on anything else (a FIFO is refused); a null
// image when there is none.
QImage ReadPicture(const QString& path)
{
    // The whole file is read into memory first, and decoding then works from that buffer; any read
    // failure gives a null image.
    QByteArray bytes;
    QString reason;
    if (!platform::ReadWholeFile(path, bytes, reason))
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // A file named .bmp may hold another format: the bytes decide.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

TFLogo::TFLogo()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Image1(Named(new QLabel(this), "Image1"))
{
    setObjectName(QStringLiteral("FLogo"));
    setWindowTitle(QStringLiteral("Logo"));
    platform::RegisterWindow(this, QStringLiteral("TFLogo"));
    // A first run keeps no place of it.
    platform::OpenInWorkArea(this);
    Image1->installEventFilter(this);
    // The built-in picture shows until LoadLogo's result arrives.
    SetPicture(BuiltInLogo());
}

void TFLogo::LoadLogo()
{
    struct Read {
        QString path;
        QImage image;
    };
    reader_.Run(
        [chosen = LogoFile, fallback = JoinPath(AppDir, QStringLiteral("logo.bmp"))] {
            // A path that is not a regular file, or does not exist, is replaced by AppDir/logo.bmp
            // before reading.
            const bool isFile = platform::IsRegularFile(QFile::encodeName(chosen).constData());
            Read read{isFile ? chosen : fallback, {}};
            read.image = ReadPicture(read.path);
            return read;
        },
        [this](Read read) {
            // The path is stored even when decoding failed, so the settings save what was chosen.
            LogoFile = read.path;
            if (!read.image.isNull())
                SetPicture(QPixmap::fromImage(read.image));
        });
}

void TFLogo::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        const QString fallback = JoinPath(AppDir, QStringLiteral("logo.bmp"));
        // Without a settings file the default path is used.
        LogoFile = SettingsIni
                       ? SettingsIni->ReadString(QStringLiteral("logo"), QStringLiteral("file"), fallback)
                       : fallback;
        LoadLogo();
    }
    QWidget::showEvent(event);
}

bool TFLogo::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left press on the picture starts the drag, and the event is consumed.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        DragMoveWindow(this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFLogo::SetPicture(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, picture.width(), picture.height());
    // The window is fixed to the picture's size, so each new picture resizes it.
    setFixedSize(picture.size());
}
