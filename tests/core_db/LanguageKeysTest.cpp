// Every text key the program looks up must stand in the shipped Czech language file.
#include "support/ProgramFolderFixture.h"

#include "core/Categories.h"
#include "core/Language.h"
#include "core/Settings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {
// Keys written as literals in calls that look texts up, give controls their text keys or mark
// a key kept in a table.
QSet<QString> keysInSources()
{
    static const QRegularExpression lookups(
        QStringLiteral(R"re((?:TextLokalizace|TextKey|NastavTag|Tag)\s*\(\s*(?:[A-Za-z_>.\-]+\s*,\s*)?)re"
                       R"re((?:QStringLiteral|QLatin1String|QString|u)?\(?\s*"([^"]+)")re"));
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(MORVELINA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(f.readAll());
        for (auto m = lookups.globalMatch(code); m.hasNext();) {
            // A tag holds the text key and, after ";", the tooltip key.
            for (const QString& k : m.next().captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (k.trimmed().size() >= 3) // a tab control's tag holds its page number, not a key
                    keys.insert(k.trimmed());
        }
    }
    return keys;
}
}

TEST_F(ProgramFolderFixture, EveryLookedUpKeyIsInTheLanguageFile)
{
    startCore();
    QSet<QString> keys = keysInSources();
    ASSERT_FALSE(keys.isEmpty());
    for (int n = 1; n <= 82; ++n)
        if (JeKategorie(n))
            keys.insert(KlicKategorie(n));
    QStringList missing;
    for (const QString& k : std::as_const(keys)) {
        const QString bracketed = (k.startsWith('[') ? k : "[" + k) + (k.endsWith(']') ? "" : "]");
        QFile f(path("Language/Cestina.lng"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (!f.readAll().contains(bracketed.toUtf8()))
            missing << k;
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "missing keys: " << missing.join(", ").toStdString();
}

TEST(LanguageFile, EveryKeyStandsOnce)
{
    // The first of two equal keys wins, so a second one is a text nobody sees.
    QFile f(QStringLiteral(MORVELINA_STAGE_DIR "/Language/Cestina.lng"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> seen;
    QStringList twice;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int close = line.indexOf(']');
        if (!line.startsWith('[') || close < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(close + 1));
        if (seen.contains(key))
            twice << key;
        seen.insert(key);
    }
    EXPECT_TRUE(twice.isEmpty()) << twice.join(", ").toStdString();
}
