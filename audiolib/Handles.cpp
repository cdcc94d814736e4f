/*
 * Each kind has its own atomic counter; a handle is the kind shifted left by 28, OR'd with the
 * counter's low 28 bits, so the first Stream handle is (1 << 28) | 1.
 */
#include "audiolib/Handles.h"

#include <array>
#include <atomic>

namespace audiolib {

namespace {
constexpr int KindShift = 28;
constexpr uint32_t CounterMask = (1u << KindShift) - 1;
std::array<std::atomic<uint32_t>, 7> counters{};
} // namespace

Handle NewHandle(HandleKind kind)
{
    const auto k = static_cast<uint32_t>(kind);
    const uint32_t n = (counters[k].fetch_add(1, std::memory_order_relaxed) + 1) & CounterMask;
    return (k << KindShift) | n;
}

} // namespace audiolib
