#pragma once
// The skin description's INI text, read from memory. Not the profile-file rules of platform::IniFile:
// the first of equal sections wins, an empty value means the default and ends the search, and a ";"
// after a value belongs to the value. The text is indexed once when loaded, so a read costs the same
// however many sections and keys a package declares.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TQuickIni {
public:
    // Indexes the text (Latin-1) anew; a NUL byte ends it.
    void LoadFromStream(const QByteArray& stream);
    // The section names in text order, each without its brackets (first and last character), trimmed.
    void ReadSections(QStringList& list) const;
    // How many section lines the text has, equal ones counted each.
    qsizetype SectionCount() const { return sectionNames_.size(); }
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x", optionally signed; the default when the value is
    // empty or no integer. Hexadecimal above 0x7FFFFFFF gives its 32-bit pattern ("$FFFFFFFF" is -1).
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

private:
    // A section's keys, lower-cased, with their trimmed values in text_; the first line of a key
    // decides.
    using Keys = QHash<QString, QStringView>;

    QString text_;
    QStringList sectionNames_; // every section line's name, trimmed, in text order
    QList<Keys> sections_;     // the first section of each name
    // The text between the brackets, untrimmed and case-folded, to its section in sections_.
    QHash<QString, qsizetype> byName_;
};
