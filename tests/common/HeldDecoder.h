#pragma once
// A decoder of a constant level whose reads past a frame are held while its gate is held, as reads from
// a hung share are. A blocking one waits in Read, as a decoder thread in pread does; the other answers
// NothingYet, for the manual clock, which decodes on the test's own thread.
#include "HeldGate.h"
#include "audiolib/AudioLib.h"
#include "audiolib/Decoder.h"
#include "audiolib/StreamFactory.h"

#include <algorithm>
#include <atomic>
#include <memory>

class HeldDecoder final : public audiolib::Decoder {
public:
    enum class Hold { Blocking, NothingYet };

    // `frames` frames at `level` on both sides; a read that would go past `holdFrom` is held. `gone`, when
    // given, is set once the decoder is destroyed.
    HeldDecoder(std::shared_ptr<HeldGate> gate, int64_t frames, int64_t holdFrom, Hold hold,
                std::shared_ptr<std::atomic<bool>> gone = nullptr, float level = 0.5f)
        : gate_(std::move(gate)), frames_(frames), holdFrom_(holdFrom), hold_(hold), gone_(std::move(gone)),
          level_(level)
    {
    }
    ~HeldDecoder() override
    {
        if (gone_)
            *gone_ = true;
    }
    int SampleRate() const override { return 44100; }
    int SourceChannels() const override { return 2; }
    int64_t LengthFrames() const override { return frames_; }
    int64_t Read(float* out, int64_t frames) override
    {
        if (next_ + frames > holdFrom_) {
            if (hold_ == Hold::NothingYet && !gate_->Open())
                return NothingYet;
            gate_->Wait();
        }
        const int64_t n = std::max<int64_t>(0, std::min(frames, frames_ - next_));
        std::fill(out, out + 2 * n, level_);
        next_ += n;
        return n;
    }
    bool Seek(int64_t frame) override
    {
        next_ = frame;
        return true;
    }

private:
    std::shared_ptr<HeldGate> gate_;
    int64_t frames_;
    int64_t holdFrom_;
    Hold hold_;
    std::shared_ptr<std::atomic<bool>> gone_;
    float level_;
    int64_t next_ = 0;
};

// Plays a stream on the current device whose decoder thread sits in its first read for good, as on a
// share that never answers; returns once the read is held.
inline audiolib::Handle PlayHeldForGood()
{
    const auto gate = std::make_shared<HeldGate>(std::chrono::hours(1));
    const audiolib::Handle stream = audiolib::StreamCreateFromDecoder(
        std::make_unique<HeldDecoder>(gate, 20 * 44100, 0, HeldDecoder::Hold::Blocking), 0);
    audiolib::ChannelPlay(stream, false);
    gate->WaitReached();
    return stream;
}
