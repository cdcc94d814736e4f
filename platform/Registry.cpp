/*
 * Keeps a tree of keys and text values in one JSON file, with one tree per root name, addressed by
 * backslash-separated paths whose names match without regard to case. Each call loads the file
 * afresh. Readers answer nothing for a missing file or key. Writers go through Modify, which
 * applies an edit to the loaded tree and rewrites the whole file only when the edit reports a
 * change. A file that cannot be read or parsed loads as empty, but any change to it raises
 * RegistryError instead of replacing it.
 */
#include "platform/Registry.h"

#include "platform/FileReplace.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <utility>

namespace platform {

namespace {

// A few associations take a few kilobytes; a larger file is none of ours.
constexpr qint64 MaxRegistryFile = 4 * 1024 * 1024;

// A key is {"values": {name: text}, "keys": {name: key}}; the file holds one key per root name.
const QString ValuesField = QStringLiteral("values");
const QString KeysField = QStringLiteral("keys");

// When refusal is set, roots is empty: the file exists but could not be read or is not a JSON
// object.
struct Store {
    QJsonObject roots;
    std::optional<QString> refusal; // why the file may not be replaced
};

Store Load(const QString& path)
{
    Store store;
    // A missing file is an empty store with no refusal, so the first write creates it.
    if (!QFile::exists(path))
        return store;
    // Never waits on a FIFO given the file's name, and never reads more than such a store can hold.
    QByteArray bytes;
    QString reason;
    if (!ReadWholeFile(path, bytes, reason, MaxRegistryFile)) {
        store.refusal = QStringLiteral("%1 cannot be read: %2").arg(path, reason);
        return store;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON that is not an object, such as an array, is refused like unparsable text.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        store.refusal = QStringLiteral("%1 is not a registry file").arg(path);
    else
        store.roots = document.object();
    return store;
}

QStringList Components(const QString& key)
{
    // Empty parts are dropped, so "a\\\\b\\" gives a and b, and an empty key names the root key
    // itself.
    return key.split(u'\\', Qt::SkipEmptyParts);
}

// The stored spelling of a name, found without regard to case.
std::optional<QString> FindName(const QJsonObject& object, const QString& name)
{
    // With two stored spellings differing only in case, the first in the object's key order wins.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return std::nullopt;
}

std::optional<QJsonObject> FindKey(const Store& store, RegistryRoot root, const QString& key)
{
    // A missing root reads as an empty object, so an empty key is always found: KeyExists(root,
    // "") is true even before anything was written.
    QJsonObject node = store.roots.value(RegistryRootName(root)).toObject();
    for (const QString& component : Components(key)) {
        const QJsonObject keys = node.value(KeysField).toObject();
        const auto name = FindName(keys, component);
        if (!name)
            return std::nullopt;
        node = keys.value(*name).toObject();
    }
    return node;
}

using KeyEdit = std::function<bool(QJsonObject& key)>;

// Applies the edit to the key at the path, making the missing keys on the way when create is set.
// True when anything changed.
bool EditKey(QJsonObject& node, QStringList path, bool create, const KeyEdit& edit)
{
    // At the end of the path the edit alone decides whether anything changed.
    if (path.isEmpty())
        return edit(node);
    QJsonObject keys = node.value(KeysField).toObject();
    const auto existing = FindName(keys, path.first());
    if (!existing && !create)
        return false;
    // A key created here takes the caller's spelling; an existing one keeps its stored spelling.
    const QString name = existing.value_or(path.first());
    QJsonObject child = keys.value(name).toObject();
    path.removeFirst();
    // A newly created key is written back even when the edit changed nothing, which is how
    // CreateKey's edit, always false, still creates keys. An existing child with no change stops
    // the rewrite.
    if (!EditKey(child, std::move(path), create, edit) && existing)
        return false;
    // toObject hands out copies, so each level has to be inserted back into its parent on the way
    // up.
    keys.insert(name, child);
    node.insert(KeysField, keys);
    return true;
}

QString CreateKeyError(RegistryRoot root, const QString& key)
{
    return QStringLiteral("Cannot create key %1, the user account may not have the required rights to create "
                          "registry keys under %2.")
        .arg(key, RegistryRootName(root));
}

// Edits the store as it is on disk now and replaces the file when the edit changed it.
bool Modify(const QString& path, RegistryRoot root, const QString& key, bool create, const KeyEdit& edit)
{
    Store store = Load(path);
    QJsonObject rootKey = store.roots.value(RegistryRootName(root)).toObject();
    // The edit runs before the refusal check, so an edit that changes nothing returns false even
    // on a refused file; only a real change throws.
    if (!EditKey(rootKey, Components(key), create, edit))
        return false;
    if (store.refusal)
        throw RegistryError(CreateKeyError(root, key).toStdString());
    store.roots.insert(RegistryRootName(root), rootKey);
    QString error;
    // A failed replace raises the same message as a refused file.
    if (!ReplaceFile(path, QJsonDocument(store.roots).toJson(QJsonDocument::Indented), error))
        throw RegistryError(CreateKeyError(root, key).toStdString());
    return true;
}

} // namespace

QString RegistryRootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::Users:
        return QStringLiteral("HKEY_USERS");
    case RegistryRoot::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegistryRoot::DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    }
    // Reached only for a value outside the enumeration; it names no root.
    return QString();
}

QString StationRegistryPath()
{
    return JoinPath(ProgramFolder(), QStringLiteral("registry.json"));
}

Registry::Registry(QString path) : path_(std::move(path)) {}

bool Registry::KeyExists(RegistryRoot root, const QString& key) const
{
    return FindKey(Load(path_), root, key).has_value();
}

void Registry::CreateKey(RegistryRoot root, const QString& key)
{
    // An existing key leaves the file untouched; a missing one is made along with every missing
    // key above it.
    Modify(path_, root, key, true, [](QJsonObject&) { return false; });
}

std::optional<QString> Registry::ReadValue(RegistryRoot root, const QString& key, const QString& name) const
{
    const auto node = FindKey(Load(path_), root, key);
    if (!node)
        return std::nullopt;
    const QJsonObject values = node->value(ValuesField).toObject();
    const auto stored = FindName(values, name);
    if (!stored)
        return std::nullopt;
    return values.value(*stored).toString();
}

void Registry::WriteValue(RegistryRoot root, const QString& key, const QString& name, const QString& value)
{
    Modify(path_, root, key, true, [&](QJsonObject& node) {
        QJsonObject values = node.value(ValuesField).toObject();
        const QString stored = FindName(values, name).value_or(name);
        // Writing the same text again leaves the file untouched; a name differing only in case
        // overwrites the stored spelling.
        if (values.contains(stored) && values.value(stored).toString() == value)
            return false;
        values.insert(stored, value);
        node.insert(ValuesField, values);
        return true;
    });
}

bool Registry::DeleteValue(RegistryRoot root, const QString& key, const QString& name)
{
    // Without create, a missing key returns false and the file is not touched.
    return Modify(path_, root, key, false, [&](QJsonObject& node) {
        QJsonObject values = node.value(ValuesField).toObject();
        const auto stored = FindName(values, name);
        if (!stored)
            return false;
        values.remove(*stored);
        node.insert(ValuesField, values);
        return true;
    });
}

bool Registry::DeleteKey(RegistryRoot root, const QString& key)
{
    // The last component is removed from its parent key together with everything below it: "a\\b"
    // edits "a" and drops "b". An empty key has no parent and deletes nothing.
    QStringList path = Components(key);
    if (path.isEmpty())
        return false;
    const QString last = path.takeLast();
    return Modify(path_, root, path.join(u'\\'), false, [&](QJsonObject& node) {
        QJsonObject keys = node.value(KeysField).toObject();
        const auto stored = FindName(keys, last);
        if (!stored)
            return false;
        keys.remove(*stored);
        node.insert(KeysField, keys);
        return true;
    });
}

QStringList Registry::SubKeyNames(RegistryRoot root, const QString& key) const
{
    const auto node = FindKey(Load(path_), root, key);
    // Names come back in their stored spelling, whatever case the caller used for the key.
    return node ? node->value(KeysField).toObject().keys() : QStringList();
}

QStringList Registry::ValueNames(RegistryRoot root, const QString& key) const
{
    const auto node = FindKey(Load(path_), root, key);
    return node ? node->value(ValuesField).toObject().keys() : QStringList();
}

} // namespace platform
