/*
 * Turns a toolkit filter string into named filters of case-insensitive wildcard patterns and tests
 * file names against them: ParseFileFilters builds the list, and Matches checks one name.
 */
#include "platform_gui/FileFilters.h"

#include <QStringList>

#include <algorithm>

namespace platform {

bool FileFilter::Matches(const QString& fileName) const
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QRegularExpression& pattern) { return pattern.match(fileName).hasMatch(); });
}

QList<FileFilter> ParseFileFilters(const QString& toolkitFilter)
{
    const QStringList parts = toolkitFilter.split(QLatin1Char('|'));
    QList<FileFilter> filters;
    // Parts go in name/pattern pairs, so a trailing name with no pattern part is dropped:
    // "A|*.a|B" yields only A.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter filter{parts[i], {}};
        for (QString pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // Rewritten so that names without a dot, such as README, match too.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (!pattern.isEmpty())
                filter.patterns.append(
                    QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption));
        }
        if (!filter.patterns.isEmpty())
            filters.append(std::move(filter));
    }
    return filters;
}

} // namespace platform
