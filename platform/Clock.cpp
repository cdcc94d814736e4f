/*
 * Gives the program its wall-clock time and a millisecond tick through one swappable clock. By
 * default that is the machine's current date-time and steady clock; while a ManualClock lives, it
 * is that clock instead, and its time moves only when Advance is called. Now and TickMs read
 * whichever clock is installed through an atomic pointer, so any thread may read it. Alarms added
 * to a manual clock fire from Advance once its tick reaches them.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    int64_t TickMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

// Never destroyed: a thread still reading the time as the program ends (a worker held on a share, which
// nothing waits for) would call the abstract clock a destroyed one leaves behind.
const Clock& MachineClock()
{
    static const Clock* const machine = new SystemClock;
    return *machine;
}

std::atomic<const Clock*> currentClock{&MachineClock()};
std::atomic<ManualClock*> manualClock{nullptr};

} // namespace

QDateTime Now()
{
    return currentClock.load()->Now();
}

int64_t TickMs()
{
    return currentClock.load()->TickMs();
}

// Installs itself and keeps what was installed before, so manual clocks can nest; each one's
// destructor puts back the one it replaced.
ManualClock::ManualClock(const QDateTime& now, int64_t tickMs)
    : now_(now), tickMs_(tickMs), previous_(currentClock.exchange(this)),
      previousManual_(manualClock.exchange(this))
{
}

// Destroying manual clocks in the reverse order of their making leaves the machine clock installed
// again.
ManualClock::~ManualClock()
{
    manualClock.store(previousManual_);
    currentClock.store(previous_);
}

ManualClock* InstalledManualClock()
{
    return manualClock.load();
}

QDateTime ManualClock::Now() const
{
    const std::lock_guard lock(lock_);
    return now_;
}

int64_t ManualClock::TickMs() const
{
    const std::lock_guard lock(lock_);
    return tickMs_;
}

void ManualClock::SetNow(const QDateTime& now)
{
    const std::lock_guard lock(lock_);
    now_ = now;
}

void ManualClock::Advance(int64_t ms)
{
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(lock_);
        now_ = now_.addMSecs(ms);
        tickMs_ += ms;
        // Every alarm due at or before the new tick fires. Example: tick 100, Advance(50) makes it
        // 150, so an alarm at 150 fires and one at 151 waits.
        const auto end = alarms_.upper_bound(tickMs_);
        for (auto alarm = alarms_.begin(); alarm != end; ++alarm)
            due.push_back(std::move(alarm->second.second));
        alarms_.erase(alarms_.begin(), end);
    }
    // Outside the lock: an alarm may set another.
    for (const auto& alarm : due)
        alarm();
}

int ManualClock::AddAlarm(int64_t dueMs, std::function<void()> alarm)
{
    const std::lock_guard lock(lock_);
    const int id = nextAlarm_++;
    alarms_.emplace(dueMs, std::make_pair(id, std::move(alarm)));
    return id;
}

void ManualClock::RemoveAlarm(int id)
{
    const std::lock_guard lock(lock_);
    // Alarms are kept by due time, not by id, so finding one means walking them all.
    std::erase_if(alarms_, [id](const auto& alarm) { return alarm.second.first == id; });
}

} // namespace platform
