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
// character it cannot bring over, however long its UTF-8 form, and never a look-alike of several.
TEST(TextEncoding, WhatTheCodePageLacksBecomesOneQuestionMark)
{
    EXPECT_EQ(TextEncoding::decode("a\x81\x83\xE8z"), QStringLiteral("a??čz"));
    EXPECT_EQ(TextEncoding::decode(QByteArray("\x98", 1)), QStringLiteral("?"));
    EXPECT_EQ(TextEncoding::encodeCp1250(QStringLiteral("ř€日😀½→x")).toHex(' '), QByteArray("f8 80 3f 3f 3f 3f 78"));
    EXPECT_EQ(TextEncoding::decode(TextEncoding::encodeCp1250(QStringLiteral("Žluťoučký kůň"))),
              QStringLiteral("Žluťoučký kůň"));
}

// The 8-bit code pages of other programs' files, read from iconv: both ways, what a page lacks
// counted, and the Czech page that bytes are in told from the others.
TEST(TextEncoding, CodePagesBothWaysAndTheGuessAmongThem)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QStringList pages = {"CP852", "WINDOWS-1250", "ISO-8859-2", "CP437", "CP850", "WINDOWS-1252"};
    for (const QString& page : pages) {
        EXPECT_TRUE(TextEncoding::hasCodePage(page.toLower())) << page.toStdString();
        qsizetype lost = -1;
        const QByteArray bytes = TextEncoding::toCodePage(czech, page, &lost);
        EXPECT_EQ(bytes.size(), czech.size());
        EXPECT_EQ(TextEncoding::fromCodePage(bytes, page).count(QLatin1Char('?')), lost) << page.toStdString();
        if (page == "CP852" || page == "WINDOWS-1250" || page == "ISO-8859-2") {
            EXPECT_EQ(lost, 0) << page.toStdString();
            EXPECT_EQ(TextEncoding::fromCodePage(bytes, page), czech) << page.toStdString();
            TextEncoding::HighBytes counts{};
            TextEncoding::countHighBytes(bytes, counts);
            EXPECT_EQ(TextEncoding::guessCodePage(counts, pages).toStdString(), page.toStdString());
        } else {
            EXPECT_GT(lost, 0) << page.toStdString();
        }
    }
    qsizetype lost = 0;
    EXPECT_EQ(TextEncoding::toCodePage(QStringLiteral("Čaj € ") + QString::fromUcs4(U"\U0001F600"), "CP437", &lost),
              QByteArray("?aj ? ?"));
    EXPECT_EQ(lost, 3);
    // Not code pages of one byte a character.
    for (const char* other : {"UTF-8", "UTF-16", "NO-SUCH-PAGE", ""})
        EXPECT_FALSE(TextEncoding::hasCodePage(QLatin1String(other))) << other;
    EXPECT_EQ(TextEncoding::withoutNul(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("a b"));
}
