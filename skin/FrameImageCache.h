#pragma once
// The border bitmaps of one skinned window, kept between paints: each is built once for its skin image,
// size and cell, so a repaint of the frame copies them instead of stretching the border images again.
#include <QImage>
#include <QMargins>
#include <QSize>

#include <vector>

class TDataSkinObject;

class FrameImageCache {
public:
    // The border's frame bitmap of the size and cell (cells stacked for the caption and the bottom).
    QImage Bitmap(const TDataSkinObject& border, QSize size, bool stacked, int cell);
    // Lets every bitmap go, for a new skin.
    void Clear();
    // The bitmaps built and the ones handed out; tests watch them.
    int Builds() const { return builds_; }
    int Uses() const { return uses_; }

private:
    struct Key {
        qint64 Source = 0;
        QSize Size;
        QMargins Edges;
        bool Stacked = false;
        bool Tile = false;
        int Frames = 1;
        int Cell = 1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Key Of;
        QImage Bitmap;
    };
    std::vector<Entry> entries_;
    int builds_ = 0;
    int uses_ = 0;
};
