#pragma once
// The filters of a file dialog, given in the toolkit's form "Text files|*.txt|All files|*.*": a name, then
// its patterns separated by ";". "*.*" meant every file on the original platform, names without a dot
// too, and the patterns match regardless of case, as they did there.
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace platform {

struct FileFilter {
    QString name;
    QList<QRegularExpression> patterns;

    bool Matches(const QString& fileName) const;
};

// A name without patterns is left out.
QList<FileFilter> ParseFileFilters(const QString& toolkitFilter);

} // namespace platform
