#include "skin/SkinFileRead.h"

#include "platform/FileSystem.h"
#include "skin/core/SkinDescriptionReader.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>

namespace {

QString CannotRead(const QString& reason)
{
    return QStringLiteral("Cannot read the skin package: ") + reason;
}

TSkinFileRead ReadPackage(const QString& path)
{
    QByteArray package;
    QString reason;
    if (!platform::ReadWholeFile(path, package, reason, MaxSkinPackageFile))
        return {SkinFileStatus::Failed, CannotRead(reason), {}};
    TSkinLoadResult loaded = LoadSkinDescription(package);
    switch (loaded.status) {
    case SkinPackageStatus::Opened:
        if (loaded.description)
            return {SkinFileStatus::Loaded, QString(), std::move(loaded.description)};
        break;
    case SkinPackageStatus::OldVersion:
        return {SkinFileStatus::OldVersion, loaded.message, {}};
    case SkinPackageStatus::Damaged:
        break;
    }
    return {SkinFileStatus::Failed, loaded.message, {}};
}

} // namespace

TSkinFileRead ReadSkinFile(const QString& path)
{
    // A missing name, a folder (no skin chosen) or a FIFO is no package: the station goes without a
    // skin. A share that cannot answer is no proof of that: the skin in use stays.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {SkinFileStatus::NoPackage, QString(), {}};
        return {SkinFileStatus::Failed, CannotRead(QString::fromLocal8Bit(std::strerror(errno))), {}};
    }
    if (!S_ISREG(info.st_mode))
        return {SkinFileStatus::NoPackage, QString(), {}};
    try {
        return ReadPackage(path);
    } catch (const std::exception& error) {
        return {SkinFileStatus::Failed, DamagedSkinMessage(QString::fromUtf8(error.what())), {}};
    } catch (...) {
        return {SkinFileStatus::Failed, DamagedSkinMessage(QStringLiteral("unknown error")), {}};
    }
}
