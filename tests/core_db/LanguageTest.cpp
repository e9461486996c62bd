/*
 * Writes small language files byte by byte, loads them and checks which text each key gives and
 * which messages are recorded. Loading fills one table shared by the whole program, and
 * TextLokalizace reads from it, so tests that load several files forget the old table in between
 * where a stale text could hide a fault. NazevJazyka takes a path instead and reads the language's
 * name from that file. The category tests check the way from number to name and back, and the
 * conversion of old category numbers.
 */
#include "support/ProgramFolderFixture.h"

#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <cerrno>
#include <limits>

class LanguageTest : public ProgramFolderFixture {
protected:
    // Replaces Language/Test.lng with the given bytes and loads it. A failed ASSERT in here leaves
    // only this helper, and the calling test goes on.
    void load(const QByteArray& content)
    {
        QDir().mkpath(path("Language"));
        QFile f(path("Language/Test.lng"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // NacteniLokalizace takes the language from setting 0, so it is set before the call.
        Konfigurace(0) = "Test";
        NacteniLokalizace();
    }
};

TEST_F(LanguageTest, LookupRules)
{
    // A1 stands twice to show that the first one wins. The line without a key is passed over
    // without a message.
    load("[N1]=Jmeno\r\n[A1]=Prvni\r\n[A1]=Druhy\r\n[B2]=\r\nbez klice\r\n[C3] mezera\r\n[Z9]=Posledni");
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"A1", "Prvni"},    {"[A1", "Prvni"}, {"[A1]", "Prvni"}, // brackets optional
        {"a1", ""},                                              // letter case counts
        {"B2", ""},                                              // empty text
        {"C3", "mezera"},                                        // any separator
        {"Z9", "Posledni"},                                      // last line without a line end
        {"neni", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLokalizace(c.key), c.text) << c.key;
    // A keyed first line is both the display name and a text.
    EXPECT_EQ(TextLokalizace("N1"), "Jmeno");
    // The name is the first line just as it stands, with its key.
    EXPECT_EQ(NazevJazyka(path("Language/Test.lng")), "[N1]=Jmeno");
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(LanguageTest, LineWithoutSeparatorStopsLoading)
{
    // [B2] has nothing at all after its bracket, unlike "[B2]=", which is a valid empty text. A1
    // was read before it and stays, while C3 is never reached.
    load("Jazyk\r\n[A1]=ok\r\n[B2]\r\n[C3]=pozde\r\n");
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages()[0].text.startsWith("Došlo k chybě v souboru lokalizace: "));
    EXPECT_EQ(Dialogs::messages()[0].title, "Chyba programu");
    EXPECT_EQ(TextLokalizace("A1"), "ok");
    EXPECT_EQ(TextLokalizace("C3"), "");
}

TEST_F(LanguageTest, WindowsCodePageAndUtf8)
{
    // The letter e is written as \x65, because a plain e after \xE8 would be read as one more hex
    // digit.
    load("Cestina\r\n[A1]=\xE8\x65sk\xFD \x9A\x9D\xE1va\r\n"); // Windows-1250
    EXPECT_EQ(TextLokalizace("A1"), QString::fromUtf8("český šťáva"));
    // A second load replaces the first: A1 now gives the new text. The byte-order mark must not
    // become part of the name.
    load("\xEF\xBB\xBF\xC4\x8C\x65\xC5\xA1tina\n[A1]=\xC5\x99\x65pa\n"); // UTF-8 with a byte-order mark
    EXPECT_EQ(TextLokalizace("A1"), QString::fromUtf8("řepa"));
    EXPECT_EQ(NazevJazyka(path("Language/Test.lng")), QString::fromUtf8("Čeština"));
}

TEST_F(LanguageTest, OnlyFirstLineAndMissingFiles)
{
    // A single line without a line end gives no texts and no name, yet is not reported as an
    // error.
    load("Jen nazev");
    EXPECT_EQ(TextLokalizace("A1"), "");
    EXPECT_EQ(NazevJazyka(path("Language/Test.lng")), "");
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    EXPECT_EQ(NazevJazyka(path("Language/Neni.lng")), "");
    EXPECT_EQ(Dialogs::messages().size(), 1);
    // Before any load every lookup reports the missing table.
    ZapomenutiLokalizace();
    // Drops the message about the missing file, so that the count below is that of the lookup
    // alone.
    Dialogs::clear();
    EXPECT_EQ(TextLokalizace("A1"), "");
    EXPECT_EQ(Dialogs::messages().size(), 1);
}

TEST_F(LanguageTest, LanguageNameKeepsOnlyFileName)
{
    // Only the last part of the name is used, so the result stays inside Language/.
    EXPECT_EQ(CestaJazyka("../../etc/passwd"), path("Language/passwd.lng"));
    EXPECT_EQ(CestaJazyka("Cestina"), path("Language/Cestina.lng"));
}

TEST_F(ProgramFolderFixture, CategoryNames)
{
    startCore();
    EXPECT_EQ(NazvyKategorii(1), TextLokalizace("S1001"));
    EXPECT_FALSE(NazvyKategorii(1).isEmpty());
    // NazevKategorie works both ways: a number, also one written as text, gives the name, and a
    // name gives the number.
    EXPECT_EQ(NazevKategorie(21).toString(), TextLokalizace("S1101"));
    EXPECT_EQ(NazevKategorie(QString("82")).toString(), TextLokalizace("S1402"));
    // These numbers, like 0 below, lie in the range 0 to 82 but carry no category: the name is
    // empty and no message is recorded.
    for (int group : {3, 7, 8, 9})
        EXPECT_EQ(NazevKategorie(group).toString(), "") << group;
    EXPECT_FALSE(NazevKategorie(TextLokalizace("S1003")).isValid()); // a group's name is no category
    EXPECT_EQ(NazevKategorie(0).toString(), "");
    // A name is found whatever its letter case.
    EXPECT_EQ(NazevKategorie(NazvyKategorii(30).toUpper()).toInt(), 30);
    EXPECT_FALSE(NazevKategorie(QString("")).isValid());
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // Numbers out of range, however large, give the out-of-range message and no name.
    const QVariant outOfRange[] = {83,
                                   -1,
                                   QString("99999999999999999999"),
                                   QString("-99999999999999999999"),
                                   1e30,
                                   std::numeric_limits<double>::infinity()};
    // The large values do not fit an int. A conversion that wrapped round or fell back to 0 would
    // land in the valid range and give no message.
    for (const QVariant& v : outOfRange) {
        Dialogs::clear();
        EXPECT_FALSE(NazevKategorie(v).isValid()) << v.toString().toStdString();
        ASSERT_EQ(Dialogs::messages().size(), 1) << v.toString().toStdString();
        EXPECT_EQ(Dialogs::messages()[0].title, "Chyba programu");
    }

    // Two categories with one name give the smaller number.
    NazvyKategorii(40) = NazvyKategorii(12);
    // Categories 12 and 40 now share one name, and the lookup must answer 12.
    EXPECT_EQ(NazevKategorie(NazvyKategorii(12)).toInt(), 12);
}

TEST(PrevodKategorie, OldNumbering)
{
    // From version 0 the numbers move by a growing step: 16 becomes 17, 33 becomes 41 and 72
    // becomes 82, while 5, 40 and 73 stay. From version 1 the same 16 and 72 come back unchanged.
    struct Case {
        int version, number;
        const char* expected;
    } cases[] = {
        {0, 16, "17"}, {0, 33, "41"}, {0, 41, "51"}, {0, 72, "82"}, {0, 5, "5"},   {0, 40, "40"},
        {0, 17, "18"}, {0, 63, "73"}, {0, 73, "73"}, {1, 16, "16"}, {1, 72, "72"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrevodKategorie(c.version, c.number), c.expected) << c.version << "/" << c.number;
}

namespace {
// The Czech texts every case below must read back exactly.
const char* const kCzech[][2] = {
    {"A1", "řepa"},
    {"B2", "žluťoučký kůň úpěl ďábelské ódy"},
    {"C3", "Příliš"},
};
// Builds a whole file, the language's name and then the lines of kCzech. The encoder writes no
// byte-order mark by default, so a test that wants one puts it in front.
QByteArray czechLines(QStringConverter::Encoding encoding)
{
    QStringEncoder encode(encoding);
    QByteArray out = encode(QStringLiteral("Čeština\r\n"));
    for (const auto& t : kCzech)
        out += encode(QStringLiteral("[%1]=%2\r\n").arg(QString::fromUtf8(t[0]), QString::fromUtf8(t[1])));
    return out;
}
}

// A line that is not valid UTF-8 in a UTF-8 file, or valid by chance in a Windows-1250 file,
// garbles only itself; the encoding is decided for the file as a whole.
TEST_F(LanguageTest, OneStrayLineGarblesOnlyItself)
{
    const QByteArray utf8 = czechLines(QStringConverter::Utf8);
    // The same name and texts in Windows-1250. The literal is broken wherever a letter from a to f
    // follows a hex escape, which would otherwise take it in as a digit.
    const QByteArray cp1250 = "\xC8"
                              "e\x9Atina\r\n[A1]=\xF8"
                              "epa\r\n[B2]=\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                              "belsk\xE9 \xF3"
                              "dy\r\n"
                              "[C3]=P\xF8\xEDli\x9A\r\n";
    // A null strayText means that the stray line's own text is not checked. The zero-byte case
    // gives its length, 5 for "[X9]=" and 3 for the bytes after it, because a plain literal would
    // end at the first zero. The bytes C3 A1 are á in UTF-8 but two characters in Windows-1250.
    struct Case {
        const char* name;
        QByteArray content;
        const char* strayKey;
        QString strayText; // what the stray line reads as
    } cases[] = {
        {"binary line in UTF-8", utf8 + "[X9]=\x80\xFE\x01\xC0 konec\r\n", "X9", QString()},
        {"binary line with a zero byte in UTF-8", utf8 + QByteArray("[X9]=\x00\x81\x00", 8) + "\r\n", "X9", QString()},
        {"binary line in UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8 + "[X9]=\xFF\xFF\r\n", "X9", QString()},
        {"Windows-1250 line in UTF-8",
         "[X9]=\xE8"
         "esk\xFD\r\n"
             + utf8,
         "X9", QStringLiteral("český")},
        {"line valid as UTF-8 by chance in Windows-1250", cp1250 + "[X9]=\xC3\xA1\r\n", "X9", QStringLiteral("Ăˇ")},
    };
    for (const Case& c : cases) {
        // Without this, texts left from the case before could pass for this file's.
        ZapomenutiLokalizace();
        Dialogs::clear();
        load(c.content);
        for (const auto& t : kCzech)
            EXPECT_EQ(TextLokalizace(t[0]), QString::fromUtf8(t[1])) << c.name;
        if (!c.strayText.isNull()) {
            EXPECT_EQ(TextLokalizace(c.strayKey), c.strayText) << c.name;
        }
        const QString name = NazevJazyka(path("Language/Test.lng"));
        // One case puts the stray line first, so there the name is the garbled line and is not
        // compared.
        EXPECT_TRUE(name == QStringLiteral("Čeština") || c.content.startsWith("[X9]"))
            << c.name << ": " << name.toStdString();
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << c.name;
    }
}

TEST_F(LanguageTest, Utf16FilesAreRead)
{
    // In UTF-16 an ASCII character has a zero byte beside it: "[" is 5B 00 in LE and 00 5B in BE.
    // Without a mark the byte order has to be told from the content.
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"UTF-16 LE with its mark", "\xFF\xFE" + czechLines(QStringConverter::Utf16LE)},
        {"UTF-16 BE with its mark", "\xFE\xFF" + czechLines(QStringConverter::Utf16BE)},
        {"UTF-16 LE without a mark", czechLines(QStringConverter::Utf16LE)},
        {"UTF-16 BE without a mark", czechLines(QStringConverter::Utf16BE)},
    };
    for (const Case& c : cases) {
        ZapomenutiLokalizace();
        Dialogs::clear();
        load(c.content);
        for (const auto& t : kCzech)
            EXPECT_EQ(TextLokalizace(t[0]), QString::fromUtf8(t[1])) << c.name;
        EXPECT_EQ(NazevJazyka(path("Language/Test.lng")), QStringLiteral("Čeština")) << c.name;
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << c.name;
    }
}

TEST_F(LanguageTest, AFileThatCannotBeOpenedTellsItsSystemError)
{
    // Set directly, because load() would write and choose Test.lng, and this test needs a file
    // that does not exist.
    Konfigurace(0) = "Neni";
    NacteniLokalizace();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // The message closes with the system's error number in brackets, here the one for a file that
    // is not there.
    EXPECT_TRUE(Dialogs::messages()[0].text.endsWith(QStringLiteral(" (%1)").arg(ENOENT)))
        << Dialogs::messages()[0].text.toStdString();
}
