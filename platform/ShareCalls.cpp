#include "platform/ShareCalls.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The mount table is read again at most this often: a share mounted since counts with the file system
// it was mounted on until then.
constexpr auto MountsReadEvery = std::chrono::seconds(2);

// "a//b/" and "a/b" name one file; the text alone decides, nothing is asked of the file system. A copy
// of its own: a claim may end on another thread than the caller's strings.
QString Key(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path));
    return QString(clean.constData(), clean.size());
}

// A mount point as /proc writes it: blanks, tabs, newlines and backslashes as three octal digits.
QString Unescaped(const QByteArray& field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text.append(char(code));
                i += 3;
                continue;
            }
        }
        text.append(field[i]);
    }
    return QFile::decodeName(text);
}

std::vector<QString> ReadMountPoints()
{
    std::vector<QString> points;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly))
        for (const QByteArray& line : table.readAll().split('\n'))
            if (const QList<QByteArray> fields = line.split(' '); fields.size() > 4)
                points.push_back(Unescaped(fields[4]));
    if (points.empty())
        points.push_back(QStringLiteral("/"));
    return points;
}

bool Under(const QString& path, const QString& point)
{
    return point == QLatin1String("/") || path == point ||
           (path.startsWith(point) && path.at(point.size()) == QLatin1Char('/'));
}

struct Registry {
    std::mutex mutex;
    std::condition_variable turnEnded;
    struct Times {
        Clock::time_point held;     // from then on the call counts as held
        Clock::time_point deadline; // its whole bound
    };
    struct InLine {
        uint64_t id;
        Clock::duration heldAfter;
        Clock::time_point held; // counted from the call's turn
    };
    // The calls begun on each path, in the order they were begun: the first is the one being made.
    std::map<QString, std::deque<InLine>> claimed;
    std::map<QString, int> heldReadings; // streams whose decoder is held in a read, by path
    // Each file system's calls in progress, by id.
    std::map<QString, std::map<uint64_t, Times>> calls;
    uint64_t nextId = 1;

    std::mutex mountsMutex;
    std::vector<QString> mountPoints;
    Clock::time_point mountsRead;
    ShareCalls::FileSystemFinder finder;

    bool Claimed(const QString& key) const { return claimed.count(key) != 0 || heldReadings.count(key) != 0; }
    // A new call on the path would wait on what holds the one being made.
    bool HeldPath(const QString& key, Clock::time_point now) const
    {
        if (heldReadings.count(key) != 0)
            return true;
        const auto line = claimed.find(key);
        return line != claimed.end() && line->second.front().held <= now;
    }
    bool FirstInLine(const QString& key, uint64_t id) const
    {
        const auto line = claimed.find(key);
        return line != claimed.end() && line->second.front().id == id;
    }

    static int PastBound(const std::map<uint64_t, Times>& onOne, Clock::time_point now)
    {
        return int(std::count_if(onOne.begin(), onOne.end(),
                                 [now](const auto& call) { return call.second.deadline <= now; }));
    }
    static bool Full(const std::map<uint64_t, Times>& onOne, Clock::time_point now)
    {
        return onOne.size() >= size_t(ShareCalls::MaxCallsPerFileSystem) &&
               std::any_of(onOne.begin(), onOne.end(),
                           [now](const auto& call) { return call.second.held <= now; });
    }
};

// Never destroyed: a worker let go may still end its call while the process ends.
Registry& TheRegistry()
{
    static auto* const registry = new Registry;
    return *registry;
}

} // namespace

ShareCalls::Call::Call(Call&& other) noexcept
    : path_(std::exchange(other.path_, QString())), fileSystem_(std::exchange(other.fileSystem_, QString())),
      id_(std::exchange(other.id_, 0)), deadline_(other.deadline_), refusal_(other.refusal_)
{
}

ShareCalls::Call& ShareCalls::Call::operator=(Call&& other) noexcept
{
    if (this != &other) {
        End();
        path_ = std::exchange(other.path_, QString());
        fileSystem_ = std::exchange(other.fileSystem_, QString());
        id_ = std::exchange(other.id_, 0);
        deadline_ = other.deadline_;
        refusal_ = other.refusal_;
    }
    return *this;
}

ShareCalls::Call::~Call()
{
    End();
}

std::shared_ptr<ShareCalls::Reading> ShareCalls::Call::KeepReading() const
{
    if (id_ == 0)
        return nullptr;
    // A copy of its own: the stake ends on whichever thread lets go of the stream.
    return std::make_shared<Reading>(QString(path_.constData(), path_.size()));
}

ShareCalls::Reading::Reading(QString path) : path_(std::move(path)) {}

void ShareCalls::Reading::LetGo(int boundMs)
{
    if (path_.isEmpty() || letGo_)
        return;
    // Refused only when the path is held already: then nothing new is risked on it either.
    letGo_ = std::make_unique<Call>(Begin(path_, boundMs));
}

void ShareCalls::Reading::Held()
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (path_.isEmpty() || std::exchange(held_, true))
        return;
    ++registry.heldReadings[path_];
}

ShareCalls::Reading::~Reading()
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (!held_)
        return;
    if (const auto it = registry.heldReadings.find(path_);
        it != registry.heldReadings.end() && --it->second == 0)
        registry.heldReadings.erase(it);
}

void ShareCalls::Call::End()
{
    if (id_ == 0)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (const auto onOne = registry.calls.find(fileSystem_); onOne != registry.calls.end()) {
        onOne->second.erase(id_);
        if (onOne->second.empty())
            registry.calls.erase(onOne);
    }
    if (const auto line = registry.claimed.find(path_); line != registry.claimed.end()) {
        const bool first = line->second.front().id == id_;
        std::erase_if(line->second, [this](const Registry::InLine& call) { return call.id == id_; });
        if (line->second.empty()) {
            registry.claimed.erase(line);
        } else if (first) {
            Registry::InLine& next = line->second.front();
            next.held = Clock::now() + next.heldAfter;
            registry.turnEnded.notify_all();
        }
    }
    id_ = 0;
    path_.clear();
    fileSystem_.clear();
}

ShareCalls::Call ShareCalls::Begin(const QString& path, int boundMs)
{
    Call call;
    const QString key = path.isEmpty() ? QString() : Key(path);
    QString fileSystem = FileSystemOf(key.isEmpty() ? QStringLiteral("/") : key);
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const Clock::time_point now = Clock::now();
    if (!key.isEmpty() && registry.HeldPath(key, now)) {
        call.refusal_ = Refusal::PathHeld;
        return call;
    }
    auto& onOne = registry.calls[fileSystem];
    if (Registry::Full(onOne, now)) {
        call.refusal_ = Refusal::FileSystemHeld;
        return call;
    }
    call.id_ = registry.nextId++;
    const int bound = std::max(boundMs, 0);
    const Clock::duration heldAfter = std::chrono::milliseconds(bound / HeldAfterBoundDivisor);
    const Registry::Times times{now + heldAfter, now + std::chrono::milliseconds(bound)};
    onOne.emplace(call.id_, times);
    if (!key.isEmpty())
        registry.claimed[key].push_back({call.id_, heldAfter, times.held});
    call.deadline_ = times.deadline;
    call.path_ = key;
    call.fileSystem_ = std::move(fileSystem);
    return call;
}

bool ShareCalls::Call::Turn() const
{
    if (id_ == 0)
        return false;
    if (path_.isEmpty())
        return true;
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    return registry.turnEnded.wait_until(lock, deadline_, [&] { return registry.FirstInLine(path_, id_); });
}

bool ShareCalls::Held(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString key = Key(path);
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.Claimed(key);
}

size_t ShareCalls::HeldPaths()
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    size_t held = registry.claimed.size();
    for (const auto& [path, readings] : registry.heldReadings)
        held += registry.claimed.count(path) == 0;
    return held;
}

int ShareCalls::HeldCalls(const QString& fileSystem)
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const Clock::time_point now = Clock::now();
    int held = 0;
    for (const auto& [name, onOne] : registry.calls)
        if (fileSystem.isEmpty() || name == fileSystem)
            held += Registry::PastBound(onOne, now);
    return held;
}

QString ShareCalls::FileSystemOf(const QString& path)
{
    const QString key = Key(path);
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mountsMutex);
    if (registry.finder) {
        const FileSystemFinder finder = registry.finder;
        lock.unlock();
        if (QString found = finder(key); !found.isEmpty())
            return found;
        lock.lock();
    }
    const Clock::time_point now = Clock::now();
    if (registry.mountPoints.empty() || now - registry.mountsRead >= MountsReadEvery) {
        registry.mountPoints = ReadMountPoints();
        registry.mountsRead = now;
    }
    QString best = QStringLiteral("/");
    for (const QString& point : registry.mountPoints)
        if (point.size() > best.size() && Under(key, point))
            best = point;
    return best;
}

void ShareCalls::SetFileSystemFinderForTest(FileSystemFinder finder)
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mountsMutex);
    registry.finder = std::move(finder);
}

} // namespace platform
