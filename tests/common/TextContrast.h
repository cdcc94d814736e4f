#pragma once
// How well a text on screen reads: the colour of its letters against the colour they stand on, both taken
// from the pixels of the real window rather than from the palette it was given, as the ratio of relative
// luminances of the web's accessibility guidelines (1:1 none at all, 21:1 black on white).
#include <QImage>
#include <QRgb>

// The relative luminance of an sRGB colour: 0 black, 1 white.
double RelativeLuminance(QRgb colour);
// The lighter colour's luminance + 0.05 over the darker's + 0.05.
double ContrastRatio(QRgb first, QRgb second);

struct TextLook {
    QRgb Ground = 0; // the colour most of the text's place has: what its letters stand on
    QRgb Ink = 0;    // the letters': the colour there furthest from the ground
    int InkPixels = 0;
    double Ratio = 1.0; // of ink and ground
};

// The look of the text that stands in the picture (a text's place cut from a window).
TextLook LookOfText(const QImage& place);
