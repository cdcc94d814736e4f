/*
 * Keeps the books of the audio library's single arm plan and of the streams opened ahead. Arm and
 * Disarm pair up around plan_, with armed_ holding the entries in plan order. Streams stay in
 * ready_ until Started hands one to the channel or KeepOnly frees it.
 */
#include "playout/ArmedEntries.h"

#include <algorithm>
#include <utility>

TArmedEntries::~TArmedEntries()
{
    Disarm();
    FreeAll();
}

bool TArmedEntries::Arm(const std::vector<audiolib::HandoverStep>& steps, std::vector<TArmed> entries)
{
    if (plan_ != 0 || steps.empty())
        return false;
    plan_ = audiolib::PlanArm(steps.data(), static_cast<uint32_t>(steps.size()));
    if (plan_ != 0)
        armed_ = std::move(entries);
    return plan_ != 0;
}

std::vector<TArmedEntries::TArmed> TArmedEntries::Disarm()
{
    if (plan_ == 0)
        return {};
    // A negative count is clamped to 0; for example, with 3 armed and 2 started, the first 2
    // entries are given back.
    const int started = std::max(audiolib::PlanDisarm(std::exchange(plan_, 0)), 0);
    std::vector<TArmed> armed = std::exchange(armed_, {});
    armed.resize(std::min(armed.size(), static_cast<size_t>(started)));
    return armed;
}

TArmedEntries::TReady* TArmedEntries::Unused(const QString& path, const std::vector<audiolib::Handle>& used)
{
    const auto it = std::find_if(ready_.begin(), ready_.end(), [&](const TReady& ready) {
        // A stream already used in the plan is skipped, so two entries with the same path get two
        // streams.
        return ready.path == path && std::find(used.begin(), used.end(), ready.stream) == used.end();
    });
    return it == ready_.end() ? nullptr : &*it;
}

TArmedEntries::TReady& TArmedEntries::Keep(const QString& path, audiolib::Handle stream)
{
    return ready_.emplace_back(TReady{path, stream, {}, -1});
}

void TArmedEntries::Started(audiolib::Handle stream)
{
    std::erase_if(ready_, [stream](const TReady& ready) { return ready.stream == stream; });
}

void TArmedEntries::KeepOnly(QStringList ahead)
{
    std::erase_if(ready_, [&](const TReady& ready) {
        // removeOne takes one occurrence per kept stream: with A ahead twice and three A streams
        // kept, the third is freed.
        if (ahead.removeOne(ready.path))
            return false;
        audiolib::StreamFree(ready.stream);
        return true;
    });
}

QStringList TArmedEntries::KeptPaths() const
{
    QStringList paths;
    for (const TReady& ready : ready_)
        paths.append(ready.path);
    return paths;
}

void TArmedEntries::FreeAll()
{
    KeepOnly({});
}
