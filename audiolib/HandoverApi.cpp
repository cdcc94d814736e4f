// Hand-over plans: armed by the caller, carried out by the mixer (Mixer.cpp).
#include "audiolib/Engine.h"
#include "audiolib/Handles.h"
#include "audiolib/InsideMix.h"
#include "audiolib/LastError.h"

#include <algorithm>

namespace audiolib {

// Finds the device through the first step's stream and checks every step under the table and mix
// locks. It then gives each named stream a hand-over that shares one plan, with the step's index
// as its step, so the mixer carries the steps out in array order.
Handle Engine::ArmPlan(const HandoverStep* steps, uint32_t count)
{
    if (steps == nullptr || count == 0) {
        SetLastError(ErrorIllParam);
        return 0;
    }
    MutexLock table(tableMutex_);
    const auto first = streams_.find(steps[0].stream);
    if (first == streams_.end()) {
        SetLastError(ErrorHandle);
        return 0;
    }
    Device& device = *devices_[static_cast<size_t>(first->second->device)];
    MixLock mix(device);
    // Every stream on the one device, checked before anything is armed: a plan acts whole or not at all.
    for (uint32_t k = 0; k < count; ++k) {
        const HandoverStep& step = steps[k];
        // Both the stream and its follower must be on the first step's device.
        if (device.FindStream(step.stream) == nullptr || device.FindStream(step.next) == nullptr) {
            SetLastError(ErrorHandle);
            return 0;
        }
        if (step.volume < 0 || step.volume > device.maxVol || step.beforeEnd < 0) {
            SetLastError(ErrorIllParam);
            return 0;
        }
    }
    const auto plan = std::make_shared<Plan>(NewHandle(HandleKind::Plan));
    for (uint32_t k = 0; k < count; ++k) {
        const HandoverStep& step = steps[k];
        // A stream named in two steps keeps only the later one. A beforeEnd of 0 arms the step for
        // the end only (-1), and 4000 becomes 1000.
        device.FindStream(step.stream)->handover = {plan,
                                                    k,
                                                    step.next,
                                                    step.beforeEnd > 0 ? step.beforeEnd / 4 : -1,
                                                    device.SlideFrames(step.fadeOutMs),
                                                    static_cast<double>(step.volume),
                                                    device.SlideFrames(step.fadeInMs)};
    }
    // The plan is listed on the device so that DisarmPlan can find it by handle.
    device.plans.push_back(plan);
    SetLastError(ErrorOk);
    return plan->handle;
}

// Searches each initialised device for the plan under its mix lock, clears the hand-overs still
// pending on its streams and returns how many steps were done. It returns -1 with ErrorHandle when
// no device has the plan.
int Engine::DisarmPlan(Handle handle)
{
    MutexLock table(tableMutex_);
    for (const std::shared_ptr<Device>& device : devices_) {
        if (device == nullptr)
            continue;
        MixLock mix(*device);
        const auto it =
            std::find_if(device->plans.begin(), device->plans.end(),
                         [handle](const std::shared_ptr<Plan>& plan) { return plan->handle == handle; });
        if (it == device->plans.end())
            continue;
        for (Stream* stream : device->streams) {
            if (stream->handover.plan == *it)
                stream->handover = {};
        }
        // Read before erasing, which drops the device's reference to the plan.
        const int handedOver = static_cast<int>((*it)->handedOver);
        device->plans.erase(it);
        SetLastError(ErrorOk);
        return handedOver;
    }
    SetLastError(ErrorHandle);
    return -1;
}

Handle PlanArm(const HandoverStep* steps, uint32_t count)
{
    if (RefusedInsideMix())
        return 0;
    return Engine::Instance().ArmPlan(steps, count);
}

int PlanDisarm(Handle plan)
{
    if (RefusedInsideMix())
        return -1;
    return Engine::Instance().DisarmPlan(plan);
}

} // namespace audiolib
