// Writes the seed packages of skin_fuzz with the test skin builder: the whole fixture skin, a small
// one coded with literals only, one of the old version, one with a single empty member, and the
// fixture with striped borders and with numbers at the ends of int. The fixture's images are cut to a
// few pixels a cell: every section stays, and an input decodes in a fraction of a millisecond, so the
// fuzzer tries thousands a second.
// Usage: skin_seeds OUT
#include "skinbuilder/HostileSkins.h"
#include "skinbuilder/SkinFixture.h"

#include <QDir>
#include <QFile>

namespace {

bool WriteSeed(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The fixture with every image cell at most 3 x 3 pixels.
skinbuilder::SkinFixture SmallImages(skinbuilder::SkinFixture fixture)
{
    for (skinbuilder::ImageLayout& image : fixture.images)
        image.cell = image.cell.boundedTo({3, 3});
    return fixture;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    using namespace skinbuilder;
    const QList<Member> small{{"skin.ini", "[Buttons]\r\nBitmap=b.bmp\r\n"}, {"b.bmp", "BM"}};
    const bool ok =
        WriteSeed(out + "/fixture", SmallImages(StandardFixture()).Package()) &&
        WriteSeed(out + "/literals", SkinPackage(small, 20000, Matching::LiteralsOnly)) &&
        WriteSeed(out + "/old", SkinPackage(small, 19999)) &&
        WriteSeed(out + "/empty-member", SkinPackage({{"skin.ini", {}}})) &&
        WriteSeed(out + "/striped", StripedBordersPackage({8, 12}, SmallImages(StandardFixture()))) &&
        WriteSeed(out + "/extreme-numbers", SmallImages(ExtremeNumbersFixture()).Package());
    return ok ? 0 : 1;
}
