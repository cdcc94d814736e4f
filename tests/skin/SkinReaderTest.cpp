// The package container: members by name and by part of a name, the old-version refusal and its
// message, and damaged packages refused whole, leaving what the reader held.
#include "skin/core/SkinReader.h"
#include "RandomBytes.h"
#include "skinbuilder/SkinPayload.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using skinbuilder::Member;

namespace {

// Packs the value as four little-endian bytes, the width of every header word and member size in
// the raw payloads below; 20000, for one, is written as the bytes 20 4E 00 00.
QByteArray Word(uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A payload written field by field, for packages the builder would never make.
QByteArray RawPayload(const QByteArray& names, const QList<int32_t>& sizes, const QByteArray& data,
                      uint32_t listLength)
{
    // The header is the version word the reader accepts (the refusal test gives 19999 instead),
    // the name list's byte length, then two zero words; the names, one size word per member and
    // the members' bytes follow in that order.
    QByteArray payload = Word(20000) + Word(listLength) + Word(0) + Word(0) + names;
    // Sizes are written as given, so -1 goes in as FFFFFFFF and the reader has to see it as
    // negative rather than as a huge length.
    for (int32_t size : sizes)
        payload += Word(uint32_t(size));
    return payload + data;
}

QByteArray RawPayload(const QByteArray& names, const QList<int32_t>& sizes, const QByteArray& data)
{
    // The usual case: the declared list length is the names' true length, so only the sizes or
    // data can be wrong.
    return RawPayload(names, sizes, data, uint32_t(names.size()));
}

QByteArray Package(const QByteArray& payload)
{
    // Raw payloads go through the same LZH coding as real packages, so each malformed one gets
    // past decoding and reaches the reader's own checks.
    return skinbuilder::LzhPackage(payload);
}

TEST(SkinReader, FindsMembersByNameInAnyCase)
{
    const QByteArray title = RandomBytes(300, 1);
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(skinbuilder::SkinPackage({{"Skin.ini", "[A]\r\n"}, {"Title.BMP", title}})));
    // Names come back lower-cased and in package order, whatever case they were stored in.
    EXPECT_EQ(reader.Names(), QStringList({"skin.ini", "title.bmp"}));
    EXPECT_EQ(reader.ExtractByName("title.bmp"), title);
    // Lookup ignores case, so the upper-case request finds the member stored as Title.BMP.
    EXPECT_EQ(reader.ExtractByName("TITLE.BMP"), title);
    // A missing member gives an empty array, not a failure.
    EXPECT_TRUE(reader.ExtractByName("missing.bmp").isEmpty());
}

TEST(SkinReader, ExtractsTheFirstMemberContainingTheTextAsGiven)
{
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(
        skinbuilder::SkinPackage({{"a.bmp", "bitmap"}, {"skin.ini.bak", "old"}, {"skin.ini", "new"}})));
    QString name = "unchanged";
    // The first member in package order whose name contains the text wins, so skin.ini.bak, stored
    // before skin.ini, gives "old".
    EXPECT_EQ(reader.ExtractByPart(".ini", name), "old");
    EXPECT_EQ(name, "skin.ini.bak");
    name = "unchanged";
    EXPECT_TRUE(reader.ExtractByPart(".INI", name).isEmpty()); // the text is not lower-cased
    // On a miss the name argument is left as it was.
    EXPECT_EQ(name, "unchanged");
}

TEST(SkinReader, CutsMembersAtTheSumsOfTheSizesBeforeThem)
{
    // The members start at offsets 0, 5000, 5000 and 5777: the empty one takes no bytes and "two"
    // begins where it does.
    const QList<Member> members{{"one", RandomBytes(5000, 2)},
                                {"empty", {}},
                                {"two", RandomBytes(777, 3)},
                                {"three", RandomBytes(64, 4)}};
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(skinbuilder::SkinPackage(members)));
    for (const Member& member : members)
        EXPECT_EQ(reader.ExtractByName(member.name), member.bytes) << member.name.toStdString();
}

TEST(SkinReader, SplitsTheNameListAtAnyLineBreak)
{
    struct Case {
        QByteArray names;
        QStringList expected;
    };
    // \r\n, \n and \r each count as one break; a doubled \r\n leaves one empty name between, and
    // an empty list gives no members.
    const Case cases[] = {
        {"A.ini\r\nB.bmp\r\n", {"a.ini", "b.bmp"}},
        {"a.ini\nb.bmp\n", {"a.ini", "b.bmp"}},
        {"a.ini\rb.bmp\r", {"a.ini", "b.bmp"}},
        {"a.ini\r\n\r\nb.bmp\n", {"a.ini", "", "b.bmp"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // One byte per expected name, so sizes and data always agree and only the name list is
        // under test.
        const QList<int32_t> sizes(c.expected.size(), 1);
        TSkinReader reader;
        ASSERT_TRUE(reader.Open(Package(RawPayload(c.names, sizes, QByteArray(sizes.size(), 'x')))))
            << c.names.toStdString();
        EXPECT_EQ(reader.Names(), c.expected) << c.names.toStdString();
    }
}

TEST(SkinReader, RefusesAnotherVersionWithTheOldSkinMessage)
{
    TSkinReader reader;
    // The second argument is the version word; any value other than the accepted one is refused.
    const SkinPackageResult result = reader.Open(skinbuilder::SkinPackage({{"skin.ini", "x"}}, 19999));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, SkinPackageStatus::OldVersion);
    // The two lines of the message are parted by a bare \r.
    EXPECT_EQ(result.message, QString("This is Older Skin File\rPlease update to new version !"));
}

TEST(SkinReader, RefusesDamagedPackagesAndKeepsWhatItHeld)
{
    // Opened before each damaged case, so a refusal can be seen to leave the previous members in
    // place.
    const QByteArray good = skinbuilder::SkinPackage({{"skin.ini", "kept"}});
    const QByteArray payload = skinbuilder::SkinPayload({{"skin.ini", RandomBytes(3000, 5)}});
    struct Case {
        const char* name;
        QByteArray package;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"shorter than the length word", "\x10\x00\x00"},
        {"declares 4 GB in 10 bytes", Word(0xFFFFFFFF) + QByteArray(6, '\0')},
        // Room in its coded bytes, but more than a skin may hold.
        {"declares more than a skin may hold",
         Word(uint32_t(TSkinReader::MaxPayload) + 1) + QByteArray(300000, '\0')},
        {"coded data cut short", good.left(good.size() - 3)},
        {"payload cut short", Package(payload.left(payload.size() - 1))},
        {"no room for the header", Package(Word(20000) + Word(0))},
        {"name list past the end", Package(RawPayload("a\r\n", {1}, "x", 100))},
        {"name list without its line break", Package(RawPayload("a\r\nb", {1, 1}, "xy"))},
        {"sizes past the end", Package(RawPayload("a\r\nb\r\n", {1}, QByteArray()))},
        {"negative size", Package(RawPayload("a\r\nb\r\n", {-1, 1}, "xy"))},
        {"sizes adding up to more than the data", Package(RawPayload("a\r\nb\r\n", {1, 2}, "xy"))},
        {"random bytes", RandomBytes(5000, 6)},
    };
    for (const Case& c : cases) {
        TSkinReader reader;
        // Each case starts from a reader already holding the good package.
        ASSERT_TRUE(reader.Open(good));
        const SkinPackageResult result = reader.Open(c.package);
        EXPECT_EQ(result.status, SkinPackageStatus::Damaged) << c.name;
        EXPECT_TRUE(result.message.startsWith("Damaged skin package: ")) << c.name;
        // A refused package replaces nothing: the earlier "kept" member is still there.
        EXPECT_EQ(reader.ExtractByName("skin.ini"), "kept") << c.name;
    }
}

// A refusal quotes a member's name cut to a few dozen characters: the whole name of a package made to
// flood the log would be one line a quarter of a megabyte wide in the log, its page and a message box.
TEST(SkinReader, ARefusalQuotesOnlyTheStartOfALongMemberName)
{
    // A 250004-character name, the whole of which must never reach the message.
    const QByteArray name = QByteArray(250000, 'n') + ".bmp";
    // The expected quoting: QuotedNameLength characters, an ellipsis, and the quotes around them.
    const QString quoted = "\"" + QString(QuotedNameLength, u'n') + "...\"";
    struct Case {
        const char* what;
        QList<int32_t> sizes;
        QString message;
    };
    const Case cases[] = {
        {"negative size", {-1}, "Damaged skin package: member " + quoted + " has a negative size"},
        {"past the end", {3}, "Damaged skin package: member " + quoted + " runs past the end"},
    };
    for (const Case& c : cases) {
        TSkinReader reader;
        // Size -1 trips the negative-size check; size 3 with one byte of data runs past the end.
        EXPECT_EQ(reader.Open(Package(RawPayload(name + "\r\n", c.sizes, "x"))).message, c.message) << c.what;
    }
    // Names no longer than the limit come back whole, with no ellipsis and no quotes of their own.
    EXPECT_EQ(QuotedName("short.bmp"), "short.bmp");
    EXPECT_EQ(QuotedName(QString(QuotedNameLength, u'n')), QString(QuotedNameLength, u'n'));
}

} // namespace
