/*
 * Decodes one LZHUF stream: TLZH::Decode sizes the output and hands the input to a Decoder, whose
 * Run reads symbols until the length is filled. A symbol below 256 is a literal; the others are
 * match lengths, followed by a position read through the fixed tables. Both kinds go into the
 * output and the ring. After each symbol, Update raises its count and reorders the tree, and
 * Rebuild halves all counts once the root reaches FrequencyLimit. The bit reader counts the bits
 * it used, which Decode keeps for ShortInput.
 */
#include "skin/core/LZH.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr int RingSize = 4096;
constexpr int LookAhead = 60;
constexpr int Threshold = 2;
constexpr int SymbolCount = 256 - Threshold + LookAhead; // 314: the literals and the lengths 3..60
constexpr int TreeSize = 2 * SymbolCount - 1;            // 627
constexpr int Root = TreeSize - 1;
constexpr unsigned FrequencyLimit = 0x8000;

// The position codes by first byte: the upper six bits, and how many bits the whole code takes.
struct PositionTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> bits{};
};

constexpr PositionTables MakePositionTables()
{
    PositionTables tables;
    // Per code length: how many upper-bit values it covers, and the bytes each value spans.
    constexpr struct {
        int bits, values, span;
    } groups[] = {{3, 1, 32}, {4, 3, 16}, {5, 8, 8}, {6, 12, 4}, {7, 24, 2}, {8, 16, 1}};
    // The groups cover 32 + 48 + 64 + 48 + 48 + 16 = 256 first bytes and 1 + 3 + 8 + 12 + 24 + 16
    // = 64 upper values, the top six bits of a 12-bit ring position.
    int byte = 0;
    int upper = 0;
    for (const auto& group : groups) {
        for (int v = 0; v < group.values; ++v, ++upper) {
            for (int s = 0; s < group.span; ++s, ++byte) {
                tables.upper[byte] = static_cast<uint8_t>(upper);
                tables.bits[byte] = static_cast<uint8_t>(group.bits);
            }
        }
    }
    return tables;
}

constexpr PositionTables Positions = MakePositionTables();
static_assert(Positions.upper[255] == 63 && Positions.bits[0] == 3 && Positions.bits[0xF0] == 8);

// One decoding run: the tree, the ring and the bit reader.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> input) : input_(input) { StartTree(); }

    uint64_t BitsTaken() const { return bitsTaken_; }

    // Decodes into out[0, length) and gives how many bytes it wrote.
    size_t Run(uint8_t* out, size_t length, LzhInputEnd end)
    {
        // Writing starts at 4036 after 4036 spaces, so an early match may copy spaces the stream
        // never sent.
        std::fill(ring_, ring_ + (RingSize - LookAhead), uint8_t(' '));
        int r = RingSize - LookAhead;
        const uint64_t inputBits = 8 * uint64_t(input_.size());
        size_t written = 0;
        // In Stop mode the check comes before each symbol, so the symbol that runs past the input
        // is still decoded and written.
        while (written < length && (end == LzhInputEnd::ZeroBits || bitsTaken_ <= inputBits)) {
            const int c = DecodeSymbol();
            if (c < 256) {
                out[written++] = static_cast<uint8_t>(c);
                ring_[r] = static_cast<uint8_t>(c);
                r = (r + 1) & (RingSize - 1);
                continue;
            }
            // Position 0 is the byte just written: at r = 4036 the copy reads from 4035. Symbol
            // 256 copies 3 bytes and 313 copies 60.
            const int from = (r - DecodePosition() - 1) & (RingSize - 1);
            // Byte by byte: a copy may read what it has just written. Past length nothing is kept.
            const size_t count = std::min(size_t(c - 255 + Threshold), length - written);
            for (size_t k = 0; k < count; ++k) {
                const uint8_t byte = ring_[(from + int(k)) & (RingSize - 1)];
                out[written++] = byte;
                ring_[r] = byte;
                r = (r + 1) & (RingSize - 1);
            }
        }
        return written;
    }

private:
    void StartTree()
    {
        // A leaf's son_ holds symbol + TreeSize, which marks it as a leaf, and parent_ is indexed
        // by that same value.
        for (int i = 0; i < SymbolCount; ++i) {
            freq_[i] = 1;
            son_[i] = i + TreeSize;
            parent_[i + TreeSize] = i;
        }
        // Each internal node's son_ names its left child and the right child is the next index, so
        // counts ascend by index, as Update needs.
        for (int i = 0, j = SymbolCount; j <= Root; i += 2, ++j) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            parent_[i] = parent_[i + 1] = j;
        }
        freq_[TreeSize] = 0xFFFF; // stops the search for a swap partner
        parent_[Root] = 0;
    }

    // Halves the counts (rounding up) and pairs the nodes again, each new node where it keeps the
    // counts sorted.
    void Rebuild()
    {
        int j = 0;
        for (int i = 0; i < TreeSize; ++i) {
            if (son_[i] >= TreeSize) {
                freq_[j] = static_cast<uint16_t>((freq_[i] + 1) / 2);
                son_[j] = son_[i];
                ++j;
            }
        }
        for (int i = 0, node = SymbolCount; node < TreeSize; i += 2, ++node) {
            const unsigned f = freq_[i] + freq_[i + 1];
            int k = node - 1;
            // Stops at the last count not above f and opens the slot after it by shifting the rest
            // up one.
            while (f < freq_[k])
                --k;
            ++k;
            std::copy_backward(freq_ + k, freq_ + node, freq_ + node + 1);
            std::copy_backward(son_ + k, son_ + node, son_ + node + 1);
            freq_[k] = static_cast<uint16_t>(f);
            son_[k] = static_cast<uint16_t>(i);
        }
        // Parents are set again from scratch, since the insertions moved nodes.
        for (int i = 0; i < TreeSize; ++i) {
            const int k = son_[i];
            parent_[k] = static_cast<uint16_t>(i);
            if (k < TreeSize)
                parent_[k + 1] = static_cast<uint16_t>(i);
        }
    }

    void Update(int symbol)
    {
        if (freq_[Root] == FrequencyLimit)
            Rebuild();
        int c = parent_[symbol + TreeSize];
        do {
            const unsigned k = ++freq_[c];
            int l = c + 1;
            // Once the raised count passes its neighbour's, the node trades places with the last
            // node still below it. Both subtrees' parents are then fixed, so counts keep
            // ascending.
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l; // the last node of lower count
                freq_[c] = freq_[l];
                freq_[l] = static_cast<uint16_t>(k);
                const int i = son_[c];
                parent_[i] = static_cast<uint16_t>(l);
                if (i < TreeSize)
                    parent_[i + 1] = static_cast<uint16_t>(l);
                const int j = son_[l];
                son_[l] = static_cast<uint16_t>(i);
                parent_[j] = static_cast<uint16_t>(c);
                if (j < TreeSize)
                    parent_[j + 1] = static_cast<uint16_t>(c);
                son_[c] = static_cast<uint16_t>(j);
                c = l;
            }
            // The climb ends after the root, whose parent_ is 0.
            c = parent_[c];
        } while (c != 0);
    }

    void Refill()
    {
        while (bufferedBits_ <= 8) {
            // Past the input the reader feeds zero bytes. Bits are kept top-aligned in the 16-bit
            // buffer, so each new byte goes just below the buffered ones.
            const unsigned byte = next_ < input_.size() ? input_[next_] : 0;
            ++next_;
            buffer_ = static_cast<uint16_t>(buffer_ | (byte << (8 - bufferedBits_)));
            bufferedBits_ += 8;
        }
    }

    int TakeBit()
    {
        Refill();
        const int bit = buffer_ >> 15;
        buffer_ = static_cast<uint16_t>(buffer_ << 1);
        --bufferedBits_;
        // Only bits a symbol used are counted, not Refill's read-ahead, so ShortInput reflects
        // real need.
        ++bitsTaken_;
        return bit;
    }

    int TakeByte()
    {
        Refill();
        const int byte = buffer_ >> 8;
        buffer_ = static_cast<uint16_t>(buffer_ << 8);
        bufferedBits_ -= 8;
        bitsTaken_ += 8;
        return byte;
    }

    int DecodeSymbol()
    {
        // One bit per level picks son_ or son_ + 1 until a leaf value appears.
        int c = son_[Root];
        while (c < TreeSize)
            c = son_[c + TakeBit()];
        c -= TreeSize;
        Update(c);
        return c;
    }

    int DecodePosition()
    {
        // Byte 0x05 has a 3-bit code and upper bits 0, so one more bit gives 0x0A or 0x0B,
        // position 10 or 11.
        int b = TakeByte();
        const int upper = Positions.upper[b] << 6;
        for (int more = Positions.bits[b] - 2; more > 0; --more)
            b = (b << 1) + TakeBit();
        return upper | (b & 0x3F);
    }

    std::span<const uint8_t> input_;
    size_t next_ = 0;
    uint16_t buffer_ = 0;
    int bufferedBits_ = 0;
    uint64_t bitsTaken_ = 0;
    // Plain arrays: the loops below run per bit and per byte of a package.
    uint16_t freq_[TreeSize + 1]{};
    uint16_t parent_[TreeSize + SymbolCount]{};
    uint16_t son_[TreeSize]{};
    uint8_t ring_[RingSize]{}; // the last 60 bytes start as zeros, not as leftovers
};

} // namespace

std::vector<uint8_t> TLZH::Decode(std::span<const uint8_t> input, size_t length, LzhInputEnd end)
{
    // Reset before allocating, so a throw leaves ShortInput false.
    bitsWanted_ = 0;
    inputSize_ = input.size();
    std::vector<uint8_t> out;
    try {
        out.resize(length);
    } catch (const std::bad_alloc&) {
        throw ElzhException(LzhNoMemoryText);
    } catch (const std::length_error&) {
        throw ElzhException(LzhNoMemoryText);
    }
    if (length == 0)
        return out;
    Decoder decoder(input);
    // Shorter than length only when Stop ended the run.
    out.resize(decoder.Run(out.data(), length, end));
    bitsWanted_ = decoder.BitsTaken();
    return out;
}
