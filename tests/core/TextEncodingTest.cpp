// The Windows-1250 codec of files shared with other installations.
#include "core/TextEncoding.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(TextEncoding, ExactEncodingMarksEveryMissingCharacter)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy"),
         "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y"},
        {QStringLiteral("€ „uvozovky“ – ×"), "\x80 \x84uvozovky\x93 \x96 \xD7"},
        {QStringLiteral("ñ ø ½ 日本 😀"), "? ? ? ?? ?"}, // one "?" per character, no look-alikes
        {QStringLiteral("a\r\nb"), "a\r\nb"},
    };
    // The result must not depend on the locale the program runs in.
    for (const char* locale : {"C", "C.UTF-8", "cs_CZ.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const auto& c : cases) {
            EXPECT_EQ(TextEncoding::encodeCp1250Exact(c.text).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString())
                << locale << " " << c.text.toStdString();
        }
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    // Read back: Windows-1250 bytes, and UTF-8 when the bytes are UTF-8.
    EXPECT_EQ(TextEncoding::decode(cases[0].bytes), cases[0].text);
    EXPECT_EQ(TextEncoding::decode(cases[0].text.toUtf8()), cases[0].text);
    EXPECT_EQ(TextEncoding::decode("\xEF\xBB\xBFok"), QStringLiteral("ok"));
}

// Bytes Windows-1250 has no character for stay visible, and the loose encoder writes one "?" per
// character it cannot bring over, however long its UTF-8 form.
TEST(TextEncoding, WhatTheCodePageLacksBecomesOneQuestionMark)
{
    EXPECT_EQ(TextEncoding::decode("a\x81\x83\xE8z"), QStringLiteral("a??čz"));
    EXPECT_EQ(TextEncoding::decode(QByteArray("\x98", 1)), QStringLiteral("?"));
    EXPECT_EQ(TextEncoding::encodeCp1250(QStringLiteral("ř€日😀x")).toHex(' '), QByteArray("f8 80 3f 3f 78"));
    EXPECT_EQ(TextEncoding::decode(TextEncoding::encodeCp1250(QStringLiteral("Žluťoučký kůň"))),
              QStringLiteral("Žluťoučký kůň"));
}
