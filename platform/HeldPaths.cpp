#include "platform/HeldPaths.h"

#include <QDir>

#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

std::mutex heldMutex;
// Never destroyed: a worker let go may still release its claim while the process ends.
std::set<QString>& HeldSet()
{
    static auto* const held = new std::set<QString>;
    return *held;
}

// "a//b/" and "a/b" name one file; the text alone decides, nothing is asked of the file system.
// A copy of its own: the claim may end on another thread than the caller's strings.
QString Key(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return QString(clean.constData(), clean.size());
}

} // namespace

HeldPaths::Claim::Claim(Claim&& other) noexcept : path_(std::exchange(other.path_, QString())) {}

HeldPaths::Claim& HeldPaths::Claim::operator=(Claim&& other) noexcept
{
    if (this != &other) {
        Release();
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

HeldPaths::Claim::~Claim()
{
    Release();
}

void HeldPaths::Claim::Release()
{
    if (path_.isEmpty())
        return;
    const std::lock_guard lock(heldMutex);
    HeldSet().erase(std::exchange(path_, QString()));
}

HeldPaths::Claim HeldPaths::TryClaim(const QString& path)
{
    if (path.isEmpty())
        return Claim();
    const std::lock_guard lock(heldMutex);
    if (!HeldSet().insert(Key(path)).second)
        return Claim();
    return Claim(Key(path));
}

bool HeldPaths::Held(const QString& path)
{
    const QString key = Key(path);
    const std::lock_guard lock(heldMutex);
    return HeldSet().count(key) != 0;
}

size_t HeldPaths::Count()
{
    const std::lock_guard lock(heldMutex);
    return HeldSet().size();
}

} // namespace platform
