#pragma once
// A plan armed on a device and the hand-over each of its streams carries: what the mixer starts when
// that stream reaches its point or its end. Guarded by the mix lock of the plan's device.
#include "audiolib/AudioLib.h"
#include "audiolib/MixLocks.h"

#include <cstdint>
#include <memory>

namespace audiolib {

struct Plan {
    explicit Plan(Handle planHandle) : handle(planHandle) {}
    const Handle handle;
    uint32_t handedOver GUARDED_BY(mixLocks) = 0; // steps done, in their order
};

struct Handover {
    std::shared_ptr<Plan> plan; // null: nothing armed
    uint32_t step = 0;          // acts once the plan's earlier steps have
    Handle next = 0;
    int64_t beforeEnd = -1; // frames before the end; -1: at the end only
    int64_t fadeOutFrames = 0;
    double volume = 0;
    int64_t fadeInFrames = 0;

    bool Due() const REQUIRES(mixLocks) { return plan != nullptr && plan->handedOver == step; }
};

} // namespace audiolib
