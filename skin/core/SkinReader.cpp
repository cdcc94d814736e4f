/*
 * Opens a skin package in stages. The declared length is checked against a fixed bound and against
 * what the coded bytes can expand to, and only then is the payload decoded. The version word, name
 * list and size table are checked next, and the names, member offsets and payload are moved into
 * the reader only once all checks pass, so a failed Open leaves the previous package in place. The
 * extract methods read members as slices of the kept payload, bounded by consecutive offsets.
 */
#include "skin/core/SkinReader.h"

#include "skin/core/LZH.h"
#include "skin/core/SkinBounds.h"

#include <QtEndian>

namespace {

// The version word and the name-list length fill the first 8 bytes. The name list starts after all
// 16.
constexpr size_t HeaderSize = 16;

SkinPackageResult Damaged(const QString& why)
{
    return {SkinPackageStatus::Damaged, DamagedSkinMessage(why)};
}

uint32_t Word(const uint8_t* at)
{
    return qFromLittleEndian<uint32_t>(at);
}

// Lines as the toolkit's string lists cut them: CR LF, CR or LF ends one.
qsizetype CountLines(QByteArrayView text)
{
    qsizetype lines = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' || text[at] == '\r') {
            ++lines;
            // CR LF counts as one break, so "a\r\nb\n" gives 2 lines.
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
        }
    }
    return lines;
}

// The lines of the name list, lower-cased; it ends with a line break.
QStringList SplitNames(const QString& text, qsizetype count)
{
    QStringList names;
    names.reserve(count);
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        // The scan stops in bounds only because Open has checked that the text ends with a line
        // break.
        while (text[end] != u'\r' && text[end] != u'\n')
            ++end;
        names.append(text.mid(at, end - at));
        at = end + 1;
        if (text[end] == u'\r' && at < text.size() && text[at] == u'\n')
            ++at;
    }
    return names;
}

} // namespace

QString DamagedSkinMessage(const QString& why)
{
    return QStringLiteral("Damaged skin package: ") + why;
}

QString QuotedName(const QString& name)
{
    return name.size() > QuotedNameLength ? name.left(QuotedNameLength) + QStringLiteral("...") : name;
}

SkinPackageResult TSkinReader::Open(QByteArrayView package)
{
    if (package.size() < 4)
        return Damaged(QStringLiteral("it is shorter than its length word"));
    const auto* bytes = reinterpret_cast<const uint8_t*>(package.data());
    const size_t length = Word(bytes);
    const std::span<const uint8_t> coded(bytes + 4, size_t(package.size()) - 4);
    if (length > MaxPayload)
        return Damaged(QStringLiteral("it declares %1 bytes, more than a skin may hold (%2)")
                           .arg(length)
                           .arg(MaxPayload));
    // Refuses a length the coded bytes could not produce, so no buffer is sized from that length.
    if (length > TLZH::MaxDecodedLength(coded.size()))
        return Damaged(QStringLiteral("it declares %1 bytes, more than its %2 coded bytes can hold")
                           .arg(length)
                           .arg(coded.size()));
    TLZH decoder;
    // A stream that ends early is refused, so nothing is decoded past its end.
    std::vector<uint8_t> payload = decoder.Decode(coded, length, LzhInputEnd::Stop);
    if (decoder.ShortInput())
        return Damaged(QStringLiteral("its coded data ends early"));
    if (payload.size() < HeaderSize)
        return Damaged(QStringLiteral("it has no room for its header"));
    if (Word(payload.data()) != PackageVersion)
        return {SkinPackageStatus::OldVersion, OldSkinMessage};

    const size_t listLength = Word(payload.data() + 4);
    // payload.size() is at least HeaderSize here, so the subtraction cannot wrap.
    if (listLength > payload.size() - HeaderSize)
        return Damaged(QStringLiteral("its name list runs past the end"));
    if (listLength > size_t(MaxNameListBytes))
        return Damaged(
            QStringLiteral("its name list is %1 bytes, more than %2").arg(listLength).arg(MaxNameListBytes));
    // The names are counted, and their sizes checked to fit, before a list of them is built.
    const QByteArrayView list(payload.data() + HeaderSize, qsizetype(listLength));
    // An empty list is allowed and gives a package with no members.
    if (!list.isEmpty() && !list.endsWith('\r') && !list.endsWith('\n'))
        return Damaged(QStringLiteral("its name list has no line break at its end"));
    const qsizetype count = CountLines(list);
    if (count > MaxSkinMembers)
        return Damaged(QStringLiteral("it declares %1 members, more than %2").arg(count).arg(MaxSkinMembers));
    const size_t sizesAt = HeaderSize + listLength;
    // Dividing rather than multiplying keeps count * 4 from overflowing.
    if (size_t(count) > (payload.size() - sizesAt) / 4)
        return Damaged(QStringLiteral("its member sizes run past the end"));
    QStringList names = SplitNames(QString::fromLatin1(list).toLower(), count);
    const size_t dataAt = sizesAt + 4 * size_t(names.size());
    // Starts at the first member's bytes, and each member appends its end, so Member(k) spans
    // offsets[k] to offsets[k+1].
    QList<qsizetype> offsets{qsizetype(dataAt)};
    for (qsizetype k = 0; k < names.size(); ++k) {
        // Read as signed, so a size with its top bit set is refused as negative.
        const auto size = static_cast<int32_t>(Word(payload.data() + sizesAt + 4 * k));
        if (size < 0)
            return Damaged(QStringLiteral("member \"%1\" has a negative size").arg(QuotedName(names[k])));
        // Compared with the room left after the previous member, so no member can pass the end.
        // With a 100-byte payload, data at 40 and sizes 30 and 40, the second has 30 bytes of room
        // and is refused.
        if (size_t(size) > payload.size() - size_t(offsets.back()))
            return Damaged(QStringLiteral("member \"%1\" runs past the end").arg(QuotedName(names[k])));
        offsets.append(offsets.back() + size);
    }
    names_ = std::move(names);
    offsets_ = std::move(offsets);
    payload_ = std::move(payload);
    return {SkinPackageStatus::Opened, QString()};
}

QByteArrayView TSkinReader::Member(qsizetype index) const
{
    // Nothing is checked here: index must lie within 0 and Names().size() - 1.
    return QByteArrayView(payload_.data() + offsets_[index], offsets_[index + 1] - offsets_[index]);
}

QByteArrayView TSkinReader::MemberByName(const QString& name) const
{
    // With duplicate names, the first one wins.
    const qsizetype index = names_.indexOf(name.toLower());
    return index >= 0 ? Member(index) : QByteArrayView();
}

QByteArray TSkinReader::ExtractByName(const QString& name) const
{
    return MemberByName(name).toByteArray();
}

QByteArray TSkinReader::ExtractByPart(const QString& text, QString& name) const
{
    for (qsizetype k = 0; k < names_.size(); ++k) {
        // contains is case-sensitive, and the stored names are lower-case, so text with capitals
        // never matches.
        if (names_[k].contains(text)) {
            name = names_[k];
            return Member(k).toByteArray();
        }
    }
    return QByteArray();
}
