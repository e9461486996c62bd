#pragma once
#include <QRect>
#include <QSize>

// Where a QuorixButton puts its picture and caption. Pure integer arithmetic, apart from the
// widget, so that it can be checked case by case.

// A rectangle as the button computes it: right = left + width, bottom = top + height.
struct QuorixRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    QuorixRect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const QuorixRect&) const = default;
};

struct QuorixLayoutInput {
    int width = 0;  // client width W
    int height = 0; // client height H
    bool hasPicture = false;
    QSize picture{32, 32}; // PictureWidth x PictureHeight
    bool hasCaption = false;
    QSize caption;              // the caption as measured: wrapped to the inner width, margins included
    int position = 1;           // PicturePosition: 0 above, 1 left, 2 right, 3 below
    QuorixRect previousPicture; // kept when there is no picture or the position is unknown
};

struct QuorixLayout {
    QuorixRect inner;
    QuorixRect picture;
    QuorixRect caption;
};

// Room left between the control's edge and its content, and between picture and caption.
inline constexpr int kQuorixInset = 4;
inline constexpr int kQuorixGap = 4;

// The inner rectangle (4 pixels in from every edge).
QuorixRect QuorixInnerRect(int width, int height);
// The caption centred in the inner rectangle.
QuorixRect CalcCaptionRect(const QuorixRect& inner, QSize caption);
// Picture and caption places for the given input.
QuorixLayout CalcLayout(const QuorixLayoutInput& in);
