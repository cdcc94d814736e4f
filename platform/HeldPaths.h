#pragma once
// Paths with a file-system call in progress on a worker, process-wide. A share that hangs holds such a
// call for ever, and a second call for the same path would only add one more thread that never
// returns: whoever starts a call that may hang claims the path for the call's length, and a path
// already claimed is reported as still held instead of being asked again.
#include <QString>

#include <cstddef>
#include <utility>

namespace platform {

class HeldPaths {
public:
    // A path claimed while its call runs; released when destroyed (on whichever thread the call ends).
    class Claim {
    public:
        Claim() = default;
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&& other) noexcept;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim();

        // False when the path was held already: no call may be started for it.
        explicit operator bool() const { return !path_.isEmpty(); }
        void Release();

    private:
        friend class HeldPaths;
        explicit Claim(QString path) : path_(std::move(path)) {}
        QString path_;
    };

    // Claims `path` unless a call on it is in progress already (then the claim is empty). An empty path
    // is never claimed.
    static Claim TryClaim(const QString& path);
    // Whether a call on `path` is in progress.
    static bool Held(const QString& path);
    // Paths held now in the whole process (tests and measurements).
    static size_t Count();
};

} // namespace platform
