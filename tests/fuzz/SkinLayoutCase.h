#pragma once
// One input of skin_layout_fuzz: a window and the skin numbers and images its frame is laid out from.
// Numbers are stored whole, as a package may write them (any int); images as their size and a pattern
// of key (magenta) bits repeated over their pixels, so a few bytes describe a large striped image.
// The fuzz target reads it, its seed writer writes it, through the one field list below.
#include "platform/BinaryReader.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace layoutcase {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    QByteArray keyBits; // pixel i is magenta when bit i % (8 x size) is set, low bit first
};

struct Border {
    Image image;
    int32_t frames = 1;
    int32_t firstEdge = 0; // TopHeight of Left and Right, LeftWidth of Top and Bottom
    int32_t secondEdge = 0;
    int32_t trans = 1;
    int32_t stretch = 1;
};

struct Button {
    Image image;
    int32_t action = 0;
    int32_t align = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t visibility = 0;
    int32_t visibility1 = 0;
    int32_t frames = 1;
};

// Window flags.
enum : uint8_t {
    Maximized = 1,
    Active = 2,
    RightToLeft = 4,
    SystemMenu = 8,
    MinimizeBox = 16,
    MaximizeBox = 32,
    HasIcon = 64,
    WindowAnswers = 128
};

struct Case {
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = 0;
    uint8_t flags = 0;
    Border borders[4]; // Left, Top, Right, Bottom
    int32_t textShift = 0;
    int32_t textShiftVert = 0;
    int32_t textRightClip = 0;
    int32_t textAlignment = 0;
    int32_t txtBackLeft = 0;
    int32_t txtBackRight = 0;
    int32_t titleWidth = 0; // the title text as measured
    int32_t titleHeight = 0;
    int32_t menuBarLeft = 0;
    int32_t menuItemLeft = 0;
    int32_t pointX = 0; // a point to hit-test
    int32_t pointY = 0;
    std::vector<Button> buttons;
};

// The most caption buttons and key-pattern bytes one input holds.
inline constexpr int MaxButtons = 32;
inline constexpr int MaxKeyBytes = 8192;

template <class Io> void Fields(Io& io, Image& image)
{
    io.Int(image.width);
    io.Int(image.height);
    io.Bytes(image.keyBits);
}

template <class Io> void Fields(Io& io, Case& c)
{
    io.Int(c.width);
    io.Int(c.height);
    io.Int(c.kind);
    io.Byte(c.flags);
    for (Border& border : c.borders) {
        Fields(io, border.image);
        for (int32_t* value :
             {&border.frames, &border.firstEdge, &border.secondEdge, &border.trans, &border.stretch})
            io.Int(*value);
    }
    for (int32_t* value :
         {&c.textShift, &c.textShiftVert, &c.textRightClip, &c.textAlignment, &c.txtBackLeft, &c.txtBackRight,
          &c.titleWidth, &c.titleHeight, &c.menuBarLeft, &c.menuItemLeft, &c.pointX, &c.pointY})
        io.Int(*value);
    uint8_t count = static_cast<uint8_t>(std::min<std::size_t>(c.buttons.size(), MaxButtons));
    io.Byte(count);
    c.buttons.resize(std::min<int>(count, MaxButtons));
    for (Button& button : c.buttons) {
        Fields(io, button.image);
        for (int32_t* value : {&button.action, &button.align, &button.x, &button.y, &button.visibility,
                               &button.visibility1, &button.frames})
            io.Int(*value);
    }
}

// Reads a case from bytes; what the bytes lack reads as zeros.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}
    void Int(int32_t& value) { value = static_cast<int32_t>(in_.ReadU32LE()); }
    void Byte(uint8_t& value) { value = in_.ReadU8(); }
    void Bytes(QByteArray& bytes) { bytes = in_.ReadBytes(std::min<int>(in_.ReadU16LE(), MaxKeyBytes)); }

private:
    platform::BinaryReader in_;
};

class Writer {
public:
    QByteArray bytes;
    void Int(int32_t& value)
    {
        const uint32_t little = qToLittleEndian(static_cast<uint32_t>(value));
        bytes.append(reinterpret_cast<const char*>(&little), 4);
    }
    void Byte(uint8_t& value) { bytes.append(static_cast<char>(value)); }
    void Bytes(QByteArray& value)
    {
        const QByteArray kept = value.left(MaxKeyBytes);
        const uint16_t little = qToLittleEndian(static_cast<uint16_t>(kept.size()));
        bytes.append(reinterpret_cast<const char*>(&little), 2);
        bytes.append(kept);
    }
};

inline Case Read(const QByteArray& bytes)
{
    Case c;
    Reader reader(bytes);
    Fields(reader, c);
    return c;
}

inline QByteArray Write(Case c)
{
    Writer writer;
    Fields(writer, c);
    return writer.bytes;
}

} // namespace layoutcase
