#include "toolkit/QuorixLayout.h"

#include <gtest/gtest.h>
#include <ostream>

static std::ostream& operator<<(std::ostream& os, const QuorixRect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// A 100 x 60 button: inner rectangle (4, 4, 96, 56), 92 x 52. A 32 x 32 picture and a
// caption measured at 40 x 14, with the 4-pixel gap between them.
TEST(QuorixLayout, PicturePositions)
{
    struct Case {
        const char* name;
        bool picture;
        bool caption;
        int position;
        QuorixRect expectPicture;
        QuorixRect expectCaption;
    };
    const QuorixRect untouched{-1, -1, -1, -1};
    const Case cases[] = {
        // picture: left (92-32)/2 = 30 in; pair height 32+4+14 = 50, top (52-50)/2 = 1 in
        {"above", true, true, 0, {34, 5, 66, 37}, {30, 41, 70, 55}},
        // pair width 40+32+4 = 76, left (92-76)/2 = 8 in; picture (52-32)/2 = 10 down, caption (52-14)/2 = 19
        {"left", true, true, 1, {12, 14, 44, 46}, {48, 23, 88, 37}},
        {"right", true, true, 2, {56, 14, 88, 46}, {12, 23, 52, 37}},
        {"below", true, true, 3, {34, 23, 66, 55}, {30, 5, 70, 19}},
        {"caption alone", false, true, 1, untouched, {30, 23, 70, 37}},
        {"picture alone", true, false, 1, {34, 14, 66, 46}, {30, 23, 70, 37}},
        {"unknown position: caption centred, picture where it was", true, true, 7, untouched, {30, 23, 70, 37}},
        {"negative position", true, true, -1, untouched, {30, 23, 70, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorixLayoutInput in;
        in.width = 100;
        in.height = 60;
        in.hasPicture = c.picture;
        in.picture = QSize(32, 32);
        in.hasCaption = c.caption;
        in.caption = QSize(40, 14);
        in.position = c.position;
        in.previousPicture = untouched;
        const QuorixLayout out = CalcLayout(in);
        EXPECT_EQ(out.inner, (QuorixRect{4, 4, 96, 56}));
        EXPECT_EQ(out.picture, c.expectPicture);
        if (c.caption) {
            EXPECT_EQ(out.caption, c.expectCaption);
        }
    }
}

TEST(QuorixLayout, ContentLargerThanTheButtonStartsBeforeTheInnerRectangle)
{
    // 20 x 20 button: inner 12 x 12. A 33 x 33 picture: (12 - 33) / 2 = -10 (toward zero, not -11).
    QuorixLayoutInput in;
    in.width = 20;
    in.height = 20;
    in.hasPicture = true;
    in.picture = QSize(33, 33);
    const QuorixLayout out = CalcLayout(in);
    EXPECT_EQ(out.picture, (QuorixRect{-6, -6, 27, 27}));

    in.hasCaption = true;
    in.caption = QSize(25, 9);
    in.position = 1;
    // pair width 25+33+4 = 62: (12-62)/2 = -25; picture height: -10; caption (12-9)/2 = 1
    const QuorixLayout beside = CalcLayout(in);
    EXPECT_EQ(beside.picture, (QuorixRect{-21, -6, 12, 27}));
    EXPECT_EQ(beside.caption, (QuorixRect{16, 5, 41, 14}));
}

TEST(QuorixLayout, OddRoomRoundsTowardZero)
{
    // 101 x 61: inner 93 x 53; a 32 x 32 picture alone sits at 4 + 61/2 = 34, 4 + 21/2 = 14.
    QuorixLayoutInput in;
    in.width = 101;
    in.height = 61;
    in.hasPicture = true;
    EXPECT_EQ(CalcLayout(in).picture, (QuorixRect{34, 14, 66, 46}));
}

TEST(QuorixLayout, CaptionRectIsCentred)
{
    const QuorixRect inner = QuorixInnerRect(97, 25);
    EXPECT_EQ(inner, (QuorixRect{4, 4, 93, 21}));
    EXPECT_EQ(CalcCaptionRect(inner, QSize(41, 15)), (QuorixRect{28, 5, 69, 20}));
}
