/*
 * LoadFromStream splits the text into lines and indexes it once: section names in order, each new
 * name to its slot, and each key to a view of its value inside text_. The readers only look things
 * up: ReadString maps section and key to a value or the default, and ReadInteger parses what
 * ReadString gives.
 */
#include "skin/core/QuickIni.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

bool IsSectionLine(QStringView line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

} // namespace

void TQuickIni::LoadFromStream(const QByteArray& stream)
{
    sectionNames_.clear();
    sections_.clear();
    byName_.clear();
    // The views point into text_, which is why the indexes are cleared before it is replaced.
    text_ = QString::fromLatin1(stream);
    const QString& text = text_;
    // The section whose keys the lines go to: none before the first section and under a section
    // named like an earlier one, whose lines are never read.
    Keys* keys = nullptr;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        // CR, LF or NUL ends a line; a CR LF pair ends only one.
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != QChar(0))
            ++end;
        const QStringView line = platform::TrimBlanks(QStringView(text).mid(at, end - at));
        if (IsSectionLine(line)) {
            const QStringView name = line.mid(1, line.size() - 2);
            sectionNames_.append(platform::TrimBlanks(name).toString());
            // Folded from the untrimmed name, so "[ A ]" and "[A]" are different sections, though
            // both are listed as "A".
            const QString folded = name.toString().toCaseFolded();
            keys = nullptr;
            if (!byName_.contains(folded)) {
                byName_.insert(folded, sections_.size());
                keys = &sections_.emplace_back();
            }
        } else if (keys && !line.startsWith(u';')) {
            // A line without "=" has no key and never matches.
            const qsizetype equals = line.indexOf(u'=');
            if (equals >= 0) {
                QString key = platform::TrimBlanks(line.left(equals)).toString();
                key = std::move(key).toLower();
                // "Width = 5" stores "width" as "5", and a later "WIDTH=7" in that section is
                // ignored.
                if (!keys->contains(key))
                    keys->insert(key, platform::TrimBlanks(line.mid(equals + 1)));
            }
        }
        if (end < text.size() && text[end] == QChar(0))
            break;
        at = end;
        if (at < text.size() && text[at] == u'\r')
            ++at;
        if (at < text.size() && text[at] == u'\n')
            ++at;
    }
}

void TQuickIni::ReadSections(QStringList& list) const
{
    list = sectionNames_;
}

QString TQuickIni::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto found = byName_.constFind(section.toCaseFolded());
    if (found == byName_.cend())
        return defaultValue;
    const Keys& keys = sections_[*found];
    // Sections match by case folding and keys by lower-casing.
    const auto value = keys.constFind(key.toLower());
    return value == keys.cend() || value->isEmpty() ? defaultValue : value->toString();
}

int TQuickIni::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    return platform::ParseProfileInteger(ReadString(section, key, QString())).value_or(defaultValue);
}
