// The README's steps for changing the database password, followed line by line with the sqlcipher
// tool on a copy of a collection: afterwards the program opens the file with the new password only.
#include "support/ProgramFolderFixture.h"
#include "SqlcipherTool.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/SqlConnection.h"

#include <QFile>
#include <QRegularExpression>

namespace {
struct ReadmeSteps {
    QString file;         // the file the tool is started on
    QStringList commands; // what the user types at the tool's prompt
};

// The code block of the README's section on the password: "sqlcipher <file>", then "sqlite> ..." lines.
ReadmeSteps PasswordSteps()
{
    ReadmeSteps steps;
    QFile readme(QStringLiteral(MORVELINA_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## Changing the database password"));
    EXPECT_GE(start, 0);
    if (start < 0)
        return steps;
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    const QStringList lines = text.mid(start, end < 0 ? -1 : end - start).split(QLatin1Char('\n'));
    static const QRegularExpression tool(QStringLiteral("^    sqlcipher (\\S+)$"));
    static const QRegularExpression prompt(QStringLiteral("^    sqlite> (.*)$"));
    for (const QString& line : lines) {
        if (const auto m = tool.match(line); m.hasMatch())
            steps.file = m.captured(1);
        else if (const auto p = prompt.match(line); p.hasMatch() && !steps.file.isEmpty())
            steps.commands << p.captured(1);
    }
    return steps;
}

int RecipeCount(SqlConnection& db)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM Recepty"));
    return q.next() ? int(q.integer(0)) : -1;
}
}

using ReadmePassword = ProgramFolderFixture;

TEST_F(ReadmePassword, TheStepsChangeThePasswordOfTheCollectionAndTheProgramOpensItWithTheNewOne)
{
    const ReadmeSteps steps = PasswordSteps();
    ASSERT_EQ(steps.file, QStringLiteral("data.dnk"));
    const QString oldPassword = AppConfig::databasePassword();
    const QString newPassword = QStringLiteral("nové 'heslo' kuchařky 42");

    startCore();
    for (int i = 0; i < 30; ++i)
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Postup) VALUES (%1, %2, %3)")
                       .arg(HodnotaSQL(QStringLiteral("R%1").arg(i)), HodnotaSQL(QStringLiteral("Řízek č. %1").arg(i)),
                            HodnotaSQL(QString(3000, QLatin1Char('x')))));
    UzavreniDatabaze();

    // The user's lines with the two passwords put in where the README shows them.
    QString typed;
    int placeholders = 0;
    for (QString command : steps.commands) {
        placeholders += command.count(QStringLiteral("'old password'")) + command.count(QStringLiteral("'new password'"));
        command.replace(QStringLiteral("'old password'"), HodnotaSQL(oldPassword));
        command.replace(QStringLiteral("'new password'"), HodnotaSQL(newPassword));
        typed += command + QLatin1Char('\n');
    }
    ASSERT_EQ(placeholders, 2) << typed.toStdString();
    const ToolRun run = Sqlcipher(path(steps.file), {}, typed);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.split(QLatin1Char('\n')).contains(QStringLiteral("30"))) << run.out.toStdString();

    // The old password opens nothing any more.
    QString error;
    EXPECT_FALSE(SqlConnection::open(path(steps.file), oldPassword, &error));

    // With the new password in morvelina.conf the program opens the collection as it was.
    AppConfig::setDatabasePassword(newPassword);
    OtevreniDatabaze();
    EXPECT_FALSE(ChybaDatabaze());
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().value(0).text.toStdString();
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(RecipeCount(*Spojeni()), 30);
}
