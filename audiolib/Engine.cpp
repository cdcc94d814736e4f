/*
 * Holds the process's devices by index and streams by handle under a table mutex, with each
 * device's mix lock taken inside it where both are held. The selected device and open batches are
 * per thread, so a batch holds back only this thread's changes until EndBatch applies them under
 * the mix lock. Render mixes on the output thread and hands due sync events to the sync thread, or
 * on the manual clock runs them through Deliver with the lock released. Freeing unlists under both
 * locks, then waits out a running procedure.
 */
#include "audiolib/Engine.h"

#include "audiolib/DeviceList.h"
#include "audiolib/InsideMix.h"
#include "audiolib/LastError.h"
#include "audiolib/Mixer.h"

#include <algorithm>
#include <cstdlib>

namespace audiolib {

namespace {
// This thread's open batches, one per device at most.
struct OpenBatch {
    int device = -1;
    // Held-back changes, applied by EndBatch in the order made.
    std::vector<std::pair<Handle, StreamChange>> changes;
};
// Thread-local: other threads' calls on the device act at once while this batch is open.
thread_local std::vector<OpenBatch> openBatches;

// The pointer lives inside openBatches and is good only until that vector next grows or shrinks.
OpenBatch* FindBatch(int device)
{
    const auto it = std::find_if(openBatches.begin(), openBatches.end(),
                                 [device](const OpenBatch& batch) { return batch.device == device; });
    return it == openBatches.end() ? nullptr : &*it;
}
} // namespace

Engine& Engine::Instance()
{
    // Never destroyed: a worker let go while held in an open may still call in as the process ends.
    // What plays is stopped at exit all the same, as it was registered first.
    static Engine* const engine = [] {
        auto* const created = new Engine;
        std::atexit([] { Instance().ReleaseDevices(); });
        return created;
    }();
    return *engine;
}

thread_local int Engine::current_ = -1;

Engine::Engine()
{
    MutexLock table(tableMutex_);
    devices_.resize(static_cast<size_t>(OutputDeviceCount()));
}

void Engine::ReleaseDevices()
{
    for (int index = 0; index < OutputDeviceCount(); ++index) {
        std::vector<StreamPtr> streams;
        std::shared_ptr<Device> device;
        {
            MutexLock table(tableMutex_);
            device = DetachDevice(index, streams);
        }
        // Shut down after the table lock is released, as it takes a while.
        if (device)
            device->Shutdown();
    }
}

int Engine::Init(int index, int freq)
{
    if (index < 0 || index >= OutputDeviceCount())
        return ErrorDevice;
    if (FindDevice(index) != nullptr)
        return ErrorAlready;
    if (freq <= 0)
        return ErrorIllParam;
    // Device and back end are built before the table lock is taken, keeping slow work out of it.
    const Config config = CurrentConfig();
    auto device = std::make_shared<Device>(index, freq, config, CreateOutputBackend(index, config));
    MutexLock table(tableMutex_);
    std::shared_ptr<Device>& slot = devices_[static_cast<size_t>(index)];
    // This check, under the lock, decides; a device built in vain is destroyed after the lock,
    // declared later, is released.
    if (slot != nullptr)
        return ErrorAlready; // another thread was quicker
    slot = std::move(device);
    current_ = index;
    return ErrorOk;
}

int Engine::Select(int index)
{
    if (index < 0 || index >= OutputDeviceCount())
        return ErrorDevice;
    MutexLock table(tableMutex_);
    if (devices_[static_cast<size_t>(index)] == nullptr)
        return ErrorInit;
    current_ = index;
    return ErrorOk;
}

int Engine::CurrentIndex()
{
    MutexLock table(tableMutex_);
    // Another thread may have freed the selected device; its empty slot gives -1.
    return current_ >= 0 && devices_[static_cast<size_t>(current_)] != nullptr ? current_ : -1;
}

std::shared_ptr<Device> Engine::FindDevice(int index)
{
    MutexLock table(tableMutex_);
    if (index < 0 || index >= static_cast<int>(devices_.size()))
        return nullptr;
    return devices_[static_cast<size_t>(index)];
}

int Engine::MissingDeviceError(int index)
{
    return index < 0 || index >= OutputDeviceCount() ? ErrorDevice : ErrorInit;
}

std::shared_ptr<Device> Engine::CurrentDevice()
{
    MutexLock table(tableMutex_);
    return current_ >= 0 ? devices_[static_cast<size_t>(current_)] : nullptr;
}

int Engine::PauseCurrent()
{
    MutexLock table(tableMutex_);
    if (current_ < 0 || devices_[static_cast<size_t>(current_)] == nullptr)
        return ErrorInit;
    Device& device = *devices_[static_cast<size_t>(current_)];
    // Under the mix lock, every playing stream pauses between the same two periods.
    MixLock mix(device);
    for (Stream* stream : device.streams) {
        if (stream->state == StreamState::Playing)
            stream->state = StreamState::Paused;
    }
    return ErrorOk;
}

int Engine::FreeCurrent()
{
    std::vector<StreamPtr> streams;
    std::shared_ptr<Device> device;
    {
        MutexLock table(tableMutex_);
        if (current_ < 0 || devices_[static_cast<size_t>(current_)] == nullptr)
            return ErrorInit;
        {
            // From inside one of its own sync procedures the device cannot wait for that procedure.
            Device& current = *devices_[static_cast<size_t>(current_)];
            MixLock mix(current);
            if (current.runningStream != 0 && current.runningThread == std::this_thread::get_id())
                return ErrorUnknown;
        }
        // The moved streams are destroyed on return, after Shutdown, with no lock held.
        device = DetachDevice(current_, streams);
    }
    device->Shutdown();
    return ErrorOk;
}

std::shared_ptr<Device> Engine::DetachDevice(int index, std::vector<StreamPtr>& streams)
{
    // Callers hold the table lock; the emptied slot makes FindDevice answer null from now on.
    std::shared_ptr<Device> device = std::move(devices_[static_cast<size_t>(index)]);
    if (device == nullptr)
        return nullptr;
    MixLock mix(*device);
    for (Stream* stream : device->streams) {
        // Every listed stream is in streams_, as both lists change together under the same locks,
        // so the find is not checked.
        const auto it = streams_.find(stream->handle);
        streams.push_back(std::move(it->second));
        streams_.erase(it);
    }
    device->streams.clear();
    // closing ends Render's loop and, with the notification, every WaitForProcedures on this
    // device.
    device->closing = true;
    device->procedureDone.NotifyAll();
    return device;
}

bool Engine::OpenOutput(Device& device)
{
    if (device.Opened())
        return true;
    return device.Open([this, &device](float* out, int64_t frames) { Render(device, out, frames); },
                       [this, &device](const SyncEvent& event) { Deliver(device, event); });
}

Handle Engine::AddStream(const std::shared_ptr<Device>& device, StreamPtr stream)
{
    const Handle handle = stream->handle;
    {
        MutexLock table(tableMutex_);
        // Compared by pointer: a device freed and initialised again meanwhile is a new object, and
        // the stream is refused.
        if (devices_[static_cast<size_t>(device->index)] == device) {
            MixLock mix(*device);
            device->streams.push_back(stream.get());
            streams_.emplace(handle, std::move(stream));
            SetLastError(ErrorOk);
            return handle;
        }
    }
    SetLastError(ErrorInit);
    return 0; // the stream is destroyed here, with no lock held
}

template <typename Keep> StreamPtr Engine::Unlist(Handle handle, Keep&& keep)
{
    StreamPtr stream;
    std::shared_ptr<Device> device;
    {
        MutexLock table(tableMutex_);
        const auto it = streams_.find(handle);
        if (it == streams_.end())
            return nullptr;
        device = devices_[static_cast<size_t>(it->second->device)];
        MixLock mix(*device);
        // keep is asked with both locks held; true leaves the stream listed and returns null.
        if (keep(*it->second))
            return nullptr;
        stream = std::move(it->second);
        streams_.erase(it);
        std::erase(device->streams, stream.get());
    }
    // Unlisted, the stream starts no more procedures; one may still be running.
    MixLock mix(*device);
    WaitForProcedures(*device, mix, handle);
    return stream;
}

int Engine::FreeStream(Handle handle)
{
    // The returned stream is a temporary, destroyed at the end of this statement with no lock
    // held.
    if (Unlist(handle, [](const Stream&) { return false; }) == nullptr)
        return ErrorHandle;
    return ErrorOk;
}

int Engine::KeepWhileReading(Handle handle, std::shared_ptr<void> keep, std::function<void()> freedInRead)
{
    MutexLock table(tableMutex_);
    const auto it = streams_.find(handle);
    if (it == streams_.end())
        return ErrorHandle;
    it->second->KeepWhileReading(std::move(keep), std::move(freedInRead));
    return ErrorOk;
}

int Engine::StreamCount()
{
    MutexLock table(tableMutex_);
    return static_cast<int>(streams_.size());
}

int Engine::BeginBatch(int index)
{
    if (FindDevice(index) == nullptr)
        return MissingDeviceError(index);
    // One open batch per device on a thread.
    if (FindBatch(index) != nullptr)
        return ErrorAlready;
    openBatches.push_back({index, {}});
    return ErrorOk;
}

int Engine::EndBatch(int index)
{
    OpenBatch* open = FindBatch(index);
    if (open == nullptr)
        return ErrorNotAvail;
    // Moved out before the erase leaves `open` dangling; the batch closes even if the device has
    // been freed, dropping its changes.
    OpenBatch batch = std::move(*open);
    std::erase_if(openBatches, [index](const OpenBatch& other) { return other.device == index; });
    MutexLock table(tableMutex_);
    const std::shared_ptr<Device>& device = devices_[static_cast<size_t>(index)];
    if (device == nullptr)
        return ErrorInit;
    // Between two of the mixer's periods: the changes are heard together.
    MixLock mix(*device);
    for (const auto& [handle, change] : batch.changes) {
        // Changes for streams freed during the batch are skipped.
        if (Stream* stream = device->FindStream(handle))
            ApplyChange(*stream, change, device->rate);
    }
    return ErrorOk;
}

bool Engine::Batched(int device, Handle stream, const StreamChange& change)
{
    OpenBatch* batch = FindBatch(device);
    if (batch == nullptr)
        return false;
    batch->changes.emplace_back(stream, change);
    return true;
}

void Engine::Render(Device& device, float* out, int64_t frames)
{
    // Zeroed first, so frames left unmixed when the device closes go out as silence.
    std::fill(out, out + frames * 2, 0.0f);
    MixLock mix(device);
    int64_t done = 0;
    while (done < frames && !device.closing) {
        const MixContext context{device.framesMixed.load(), device.maxVol, device.manual, device.rate,
                                 device.periodFrames};
        device.events.clear();
        int64_t rendered = 0;
        {
            // While it lives, a library call from a DSP procedure on this thread fails at once
            // instead of waiting for this lock.
            const MixingScope mixing;
            rendered = MixSegment(device.streams, context, out + done * 2, frames - done, device.events);
        }
        device.framesMixed += rendered;
        done += rendered;
        if (device.events.empty())
            continue;
        if (!device.manual) {
            // Real time: the sync thread runs procedures, so the mixer never waits on one.
            device.Dispatch(device.events);
            continue;
        }
        // Manual clock: deliver here, so a procedure's changes apply from the next frame.
        device.delivered.swap(device.events);
        for (size_t i = 0; i < device.delivered.size(); ++i) {
            // Copied under the lock, which is dropped around Deliver.
            const SyncEvent event = device.delivered[i];
            mix.Unlock();
            Deliver(device, event);
            mix.Lock();
        }
        device.delivered.clear();
    }
    mix.Unlock();
    ClipBlock(out, frames);
}

void Engine::Deliver(Device& device, const SyncEvent& event)
{
    MixLock mix(device);
    Stream* stream = device.FindStream(event.stream);
    // An event found before the stream's stops count last changed is stale and dropped.
    if (stream == nullptr || stream->stops != event.stops)
        return;
    // Sync 0 marks the end event of an auto-free stream; the lock is dropped as Unlist takes the
    // table lock first.
    if (event.sync == 0) {
        mix.Unlock();
        // Auto-free, unless the stream was repositioned or replayed since it ended.
        Unlist(event.stream, [&event](const Stream& ended) REQUIRES(mixLocks) {
            return ended.stops != event.stops || ended.generation != event.generation || !ended.atEnd ||
                   ended.state != StreamState::Stopped;
        });
        return;
    }
    const auto it = std::find_if(stream->syncs.begin(), stream->syncs.end(),
                                 [&](const SyncPoint& sync) { return sync.handle == event.sync; });
    if (it == stream->syncs.end())
        return;
    // Copied before the erase and unlock, after which the iterator is not good.
    const SyncProc proc = it->proc;
    void* const user = it->user;
    if (it->oneTime)
        stream->syncs.erase(it);
    const Handle previousStream = device.runningStream;
    const std::thread::id previousThread = device.runningThread;
    device.runningStream = event.stream;
    device.runningThread = std::this_thread::get_id();
    mix.Unlock();
    // Run with no lock held, so the procedure may call the library.
    proc(event.sync, event.stream, event.data, user);
    mix.Lock();
    device.runningStream = previousStream;
    device.runningThread = previousThread;
    device.procedureDone.NotifyAll();
}

void WaitForProcedures(Device& device, MixLock& lock, Handle handle)
{
    // Caller holds the mix lock. A procedure on this very thread is not waited for, as it could
    // never return; closing ends the wait too.
    while (!device.closing && device.runningStream == handle &&
           device.runningThread != std::this_thread::get_id())
        lock.Wait(device.procedureDone);
}

} // namespace audiolib
