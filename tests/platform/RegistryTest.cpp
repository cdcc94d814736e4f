/*
 * Tests a Registry that keeps keys and values in a JSON file at the given path. Keys are written
 * as backslash-separated paths under a root. Key paths and value names match without regard to
 * case but keep the spelling they were first written with. Values reach the file and come back
 * through a second Registry on it, and a write that changes nothing leaves the file untouched. A
 * store that is damaged, cannot be created, is no regular file or is too large reads as empty, and
 * writing to it throws RegistryError without replacing it.
 */
#include "platform/Registry.h"

#include "FileBytes.h"
#include "NonRegularFiles.h"
#include "TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::Registry;
using platform::RegistryError;
using platform::RegistryRoot;

namespace {

// Returns 0 when stat fails. The tests treat a changed inode as the file having been written anew.
ino_t InodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(RegistryTest, KeysAndValueNamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling)
{
    TempFolder temp;
    Registry registry(temp.File("registry.json"));
    // The trailing backslash is written here and omitted on reads, which must still find the key.
    registry.WriteValue(RegistryRoot::CurrentUser, "Software\\Radio\\Station\\", "Volume", "40");

    EXPECT_EQ(registry.ReadValue(RegistryRoot::CurrentUser, "SOFTWARE\\radio\\station", "volume"), "40");
    EXPECT_FALSE(registry.ReadValue(RegistryRoot::ClassesRoot, "Software\\Radio\\Station", "Volume"));
    EXPECT_FALSE(registry.ReadValue(RegistryRoot::CurrentUser, "Software\\Radio\\Station", "Other"));

    // Writing under another spelling changes the value but not the stored names, as the next
    // checks show.
    registry.WriteValue(RegistryRoot::CurrentUser, "software\\RADIO\\station", "VOLUME", "41");
    EXPECT_EQ(registry.SubKeyNames(RegistryRoot::CurrentUser, "Software"), QStringList{"Radio"});
    EXPECT_EQ(registry.ValueNames(RegistryRoot::CurrentUser, "Software\\Radio\\Station"),
              QStringList{"Volume"});
    EXPECT_EQ(registry.ReadValue(RegistryRoot::CurrentUser, "Software\\Radio\\Station", "Volume"), "41");
}

TEST(RegistryTest, ValuesKeepEveryCharacterAndTheDefaultValueHasTheEmptyName)
{
    TempFolder temp;
    Registry registry(temp.File("registry.json"));
    // Passing a length keeps the embedded NUL, where a plain C string would end.
    const QString value = QString::fromUtf8("a\0b\r\nc\\d/e \xc3\xa9", 14);
    // The empty value name is the key's default value.
    registry.WriteValue(RegistryRoot::ClassesRoot, ".mp3", "", "Sonvela.File");
    registry.WriteValue(RegistryRoot::ClassesRoot, ".mp3", "odd", value);

    // A second Registry reads the file anew, so these values must have been saved.
    Registry other(temp.File("registry.json"));
    EXPECT_EQ(other.ReadValue(RegistryRoot::ClassesRoot, ".MP3", ""), "Sonvela.File");
    EXPECT_EQ(other.ReadValue(RegistryRoot::ClassesRoot, ".mp3", "odd"), value);
}

TEST(RegistryTest, AWriteThatChangesNothingLeavesTheFileAsItWas)
{
    TempFolder temp;
    const QString path = temp.File("registry.json");
    Registry registry(path);
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, "Sonvela.File"));
    EXPECT_FALSE(QFile::exists(path)) << "reading makes no file";

    registry.WriteValue(RegistryRoot::ClassesRoot, "Sonvela.File\\shell\\Enqueue", "", "Enqueue in Sonvela");
    const ino_t written = InodeOf(path);
    ASSERT_NE(written, 0u);
    // The same value under another case, then a key that already exists: neither may rewrite the
    // file.
    registry.WriteValue(RegistryRoot::ClassesRoot, "sonvela.file\\Shell\\enqueue", "", "Enqueue in Sonvela");
    registry.CreateKey(RegistryRoot::ClassesRoot, "Sonvela.File\\shell");
    EXPECT_EQ(InodeOf(path), written);

    // A new key is a real change, so the file is written again.
    registry.CreateKey(RegistryRoot::ClassesRoot, "Sonvela.File\\DefaultIcon");
    EXPECT_NE(InodeOf(path), written);
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::ClassesRoot, "Sonvela.File\\defaulticon"));
}

TEST(RegistryTest, DeletingAValueOrAKeyWithEverythingBelowIt)
{
    TempFolder temp;
    Registry registry(temp.File("registry.json"));
    registry.WriteValue(RegistryRoot::CurrentUser, "A\\B\\C", "x", "1");
    registry.WriteValue(RegistryRoot::CurrentUser, "A\\B", "y", "2");

    // DeleteValue reports true only for a value that was there, and a second delete finds nothing.
    EXPECT_TRUE(registry.DeleteValue(RegistryRoot::CurrentUser, "a\\b", "Y"));
    EXPECT_FALSE(registry.DeleteValue(RegistryRoot::CurrentUser, "A\\B", "y"));
    EXPECT_FALSE(registry.DeleteValue(RegistryRoot::CurrentUser, "A\\Missing", "y"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "A\\Missing")) << "a delete makes no key";
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "A\\B\\C"));

    // Deleting a key takes its whole subtree but leaves its parent. The empty path deletes
    // nothing.
    EXPECT_TRUE(registry.DeleteKey(RegistryRoot::CurrentUser, "a\\B"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "A\\B\\C"));
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "A"));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::CurrentUser, "A\\B"));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::CurrentUser, ""));
}

TEST(RegistryTest, AStoreThatCannotBeWrittenRaisesAndKeepsItsFile)
{
    TempFolder temp;
    const QString damaged = temp.File("registry.json");
    ASSERT_TRUE(WriteBytes(damaged, "{ not json"));
    Registry registry(damaged);
    // An unparsable file reads as empty.
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, ".mp3"));
    EXPECT_FALSE(registry.DeleteKey(RegistryRoot::ClassesRoot, ".mp3"));
    try {
        registry.WriteValue(RegistryRoot::ClassesRoot, ".mp3", "", "Sonvela.File");
        ADD_FAILURE() << "a damaged store was overwritten";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(),
                     "Cannot create key .mp3, the user account may not have the required rights "
                     "to create registry keys under HKEY_CLASSES_ROOT.");
    }
    // The refused write left the damaged bytes as they were.
    EXPECT_EQ(ReadBytes(damaged), "{ not json");

    // The path runs through a regular file, so no store can be made there.
    Registry underAFile(temp.File("registry.json/inner.json"));
    EXPECT_THROW(underAFile.CreateKey(RegistryRoot::CurrentUser, "Software"), RegistryError);
}

// A store that is no regular file (a FIFO, socket, device or folder) or larger than any store of ours
// is read as none at once, never waited on, and never replaced.
TEST(RegistryTest, AStoreThatIsNoRegularFileIsRefusedWithoutAWait)
{
    TempFolder temp;
    std::vector<NonRegularFile> files = MakeNonRegularFiles(temp.Path(), ".json");
    ASSERT_EQ(files.size(), 4u);
    files.push_back({"too large", temp.File("large.json")});
    // Valid JSON padded to 4 MiB plus 2 bytes, so only its size can be the reason it is refused.
    ASSERT_TRUE(WriteBytes(files.back().path, "{}" + QByteArray(4 * 1024 * 1024, ' ')));
    FifoWatch watch(files);
    for (const NonRegularFile& file : files) {
        SCOPED_TRACE(file.kind);
        Registry registry(file.path);
        EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, ".mp3"));
        EXPECT_THROW(registry.WriteValue(RegistryRoot::ClassesRoot, ".mp3", "", "Sonvela.File"),
                     RegistryError);
    }
    // Released staying false shows that no FIFO was opened and waited on.
    EXPECT_FALSE(watch.Released());
    // An unchanged size shows that the oversized store was not replaced.
    EXPECT_EQ(QFileInfo(files.back().path).size(), 4 * 1024 * 1024 + 2);
}

} // namespace
