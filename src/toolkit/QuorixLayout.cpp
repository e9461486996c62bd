#include "toolkit/QuorixLayout.h"

namespace {
QuorixRect sized(int left, int top, QSize size)
{
    return {left, top, left + size.width(), top + size.height()};
}
}

QuorixRect QuorixInnerRect(int width, int height)
{
    return {kQuorixInset, kQuorixInset, width - kQuorixInset, height - kQuorixInset};
}

QuorixRect CalcCaptionRect(const QuorixRect& inner, QSize caption)
{
    // Integer halving truncates toward zero, so a content wider than the room starts
    // left of the inner rectangle and is clipped by the control's edges.
    const int left = inner.left + (inner.width() - caption.width()) / 2;
    const int top = inner.top + (inner.height() - caption.height()) / 2;
    return sized(left, top, caption);
}

QuorixLayout CalcLayout(const QuorixLayoutInput& in)
{
    QuorixLayout out;
    out.inner = QuorixInnerRect(in.width, in.height);
    out.picture = in.previousPicture;
    const QuorixRect& r = out.inner;
    const int iW = r.width();
    const int iH = r.height();
    const int pW = in.picture.width();
    const int pH = in.picture.height();

    if (!in.hasPicture) {
        out.caption = CalcCaptionRect(r, in.caption);
        return out;
    }
    if (!in.hasCaption) {
        out.picture = sized(r.left + (iW - pW) / 2, r.top + (iH - pH) / 2, in.picture);
        out.caption = CalcCaptionRect(r, in.caption);
        return out;
    }

    const int cW = in.caption.width();
    const int cH = in.caption.height();
    out.caption = CalcCaptionRect(r, in.caption);
    switch (in.position) {
    case 0: // picture above the caption
        out.picture = sized(r.left + (iW - pW) / 2, r.top + (iH - (pH + kQuorixGap + cH)) / 2, in.picture);
        out.caption = sized(r.left + (iW - cW) / 2, out.picture.bottom + kQuorixGap, in.caption);
        break;
    case 1: // picture left of the caption
        out.picture = sized(r.left + (iW - (cW + pW + kQuorixGap)) / 2, r.top + (iH - pH) / 2, in.picture);
        out.caption = sized(out.picture.right + kQuorixGap, r.top + (iH - cH) / 2, in.caption);
        break;
    case 2: // picture right of the caption
        out.caption = sized(r.left + (iW - (cW + pW + kQuorixGap)) / 2, r.top + (iH - cH) / 2, in.caption);
        out.picture = sized(out.caption.right + kQuorixGap, r.top + (iH - pH) / 2, in.picture);
        break;
    case 3: // picture below the caption
        out.caption = sized(r.left + (iW - cW) / 2, r.top + (iH - (pH + kQuorixGap + cH)) / 2, in.caption);
        out.picture = sized(r.left + (iW - pW) / 2, out.caption.bottom + kQuorixGap, in.picture);
        break;
    default: // unknown position: the caption alone is centred, the picture stays where it was
        break;
    }
    return out;
}
