// The shipped Czech texts (language file, help pages, assistant topics) keep to the glossary in
// data/lang/TERMS.md: the forms it rejects appear nowhere, and the texts shown on their own or
// joined by the windows end as its writing rules say.
#include "core/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
const QString kData = QStringLiteral(MORVELINA_SOURCE_DIR "/data");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An RTF topic's text: its \'xx escapes turned back into the Windows-1250 bytes they stand for.
QString rtfText(const QByteArray& rtf)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == '\\' && i + 3 < rtf.size() && rtf.at(i + 1) == '\'') {
            bytes.append(static_cast<char>(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 3;
        } else {
            bytes.append(rtf.at(i));
        }
    }
    return TextEncoding::decode(bytes);
}

// Every shipped text file by its name under data/.
QMap<QString, QString> shippedTexts()
{
    QMap<QString, QString> texts;
    const struct {
        const char* folder;
        const char* pattern;
    } sources[] = {{"lang/Cestina", "*.lng"}, {"help", "*.htm"}, {"wizard/Cestina", "*.rtf"}};
    for (const auto& s : sources) {
        const QDir dir(kData + QLatin1Char('/') + QLatin1String(s.folder));
        for (const QString& name : dir.entryList({QLatin1String(s.pattern)}, QDir::Files)) {
            const QByteArray bytes = readAll(dir.filePath(name));
            texts.insert(QLatin1String(s.folder) + QLatin1Char('/') + name,
                         name.endsWith(QLatin1String(".rtf")) ? rtfText(bytes) : TextEncoding::decode(bytes));
        }
    }
    return texts;
}

QMap<QString, QString> languageKeys()
{
    QMap<QString, QString> keys;
    static const QRegularExpression line(QStringLiteral("^\\[([^\\]]+)\\]=(.*)$"), QRegularExpression::MultilineOption);
    const QDir dir(kData + QStringLiteral("/lang/Cestina"));
    for (const QString& name : dir.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        const QString text = TextEncoding::decode(readAll(dir.filePath(name)));
        for (auto it = line.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            keys.insert(m.captured(1), m.captured(2).trimmed());
        }
    }
    return keys;
}
}

TEST(ShippedTexts, TheGlossarysRejectedFormsAppearNowhere)
{
    const QMap<QString, QString> texts = shippedTexts();
    ASSERT_GE(texts.size(), 40);
    // Each rejected form with the glossary's term for it.
    const struct {
        const char* rejected;
        const char* instead;
    } rejected[] = {
        {"dvojklik", "poklepání, dvojité klepnutí"},
        {"MiB", "MB"},
        {"živatelské jméno", "přihlašovací jméno"},
        {"živatelského jména", "přihlašovacího jména"},
        {"Nabídka nových receptů", "Výběr balíčků receptů"},
        {"kontrola duplicitních receptů", "the setting's own name"},
        {"Slučuji", "Sčítám"},
        {"Oddělovač řádků", "Každý druhý řádek"},
        {"oddělovač řádků", "každý druhý řádek"},
        {"Odbourá se za", "Doba odbourání"},
        {"šipka nahoru", "↑"},
        {"šipka dolů", "↓"},
        {"přes celou obrazovku", "na celou obrazovku"},
        {"nabídkou nejčastějších úkolů", "témata"},
        {"záložce <b>Import", "stránka (of the settings)"},
        {"záložce <b>Převod kategorií", "stránka (of the settings)"},
        {"záložka úprav receptů", "stránka Úpravy receptů"},
        {"Druh souboru", "Typ souboru"},
        {"přepočet receptů", "přepočet porcí"},
        {"ukládá chráněné", "ukládá zašifrované"},
        {"uloženo chráněně", "ukládá zašifrované"},
        {"Převzetí receptu z\n", "Převzetí receptu –"},
        {"Index tělesné hmotnosti (BMI)", "BMI – index tělesné hmotnosti"},
    };
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        for (const auto& r : rejected)
            EXPECT_FALSE(it.value().contains(QString::fromUtf8(r.rejected)))
                << it.key().toStdString() << " says \"" << r.rejected << "\" (glossary: " << r.instead << ")";
}

TEST(ShippedTexts, TextsEndAsTheWritingRulesSay)
{
    const QMap<QString, QString> keys = languageKeys();
    ASSERT_GE(keys.size(), 1000);
    // Tooltips of the capture window's buttons and messages shown alone end with a full stop.
    QStringList sentences = {QStringLiteral("11322"), QStringLiteral("11323")};
    for (int k = 23; k <= 33; ++k)
        sentences << QStringLiteral("HT0%1").arg(k);
    for (const QString& key : sentences) {
        ASSERT_TRUE(keys.contains(key)) << key.toStdString();
        EXPECT_TRUE(keys.value(key).endsWith(QLatin1Char('.')))
            << key.toStdString() << ": " << keys.value(key).toStdString();
    }
    // Progress lines ("Načítám recepty...") end with three full stops, as those the code joins.
    static const QRegularExpression progress(QStringLiteral("^\\w+(ám|ím|uji) "),
                                             QRegularExpression::UseUnicodePropertiesOption);
    int progressLines = 0;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (progress.match(it.value()).hasMatch()
            && (it.value().endsWith(QStringLiteral("...")) || it.value().endsWith(QStringLiteral("…")))) {
            ++progressLines;
            EXPECT_FALSE(it.value().endsWith(QStringLiteral("…"))) << it.key().toStdString();
        }
    EXPECT_GE(progressLines, 2);
    // The settings page of the print options is "Tisk", not the name of what waits to be printed.
    EXPECT_EQ(keys.value(QStringLiteral("SE109")).toStdString(), "Tisk");
    // A label gets its colon from the window: its text never ends in a preposition.
    static const QRegularExpression preposition(QStringLiteral("\\s(za|na|do|od|po|v|s|k|z)$"));
    for (const char* label : {"AT005", "AT004", "BM002", "BM003"}) {
        if (keys.contains(QLatin1String(label))) {
            EXPECT_FALSE(preposition.match(keys.value(QLatin1String(label))).hasMatch()) << label;
        }
    }
}
