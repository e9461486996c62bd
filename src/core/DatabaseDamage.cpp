/*
 * Tells damaged-database errors from other SQL failures and words the messages for them. A failed
 * statement goes through ReportFailure, which sorts it by its code and shows at most one damage
 * message until Forget clears the shared state. That state is one static object, so every caller
 * sees the same flags.
 */
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace DatabaseDamage {

namespace {
struct State {
    bool seen = false;
    bool told = false;
    // A count and not a flag, so that nested Quiet objects keep the silence until the last one
    // goes.
    int quiet = 0;
};
State& state()
{
    static State s;
    return s;
}
}

bool IsDamage(int code)
{
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsRefusedPage(int code, const char* message)
{
    // An ordinary SQL mistake brings its own text, such as a missing table's name, and so does not
    // match the generic one.
    return code == SQLITE_ERROR && message && qstrcmp(message, sqlite3_errstr(SQLITE_ERROR)) == 0;
}

QString What(const QString& fileName)
{
    return QStringLiteral("Databáze receptů „%1“ je poškozená: část souboru nelze přečíst.").arg(fileName);
}

QString Message(const QString& fileName, bool atStart)
{
    const QString what = What(fileName);
    if (!atStart)
        return what
               + QStringLiteral(" Program se ji nepokouší opravit. Recepty obnovíte z poslední zálohy příkazem "
                                "Obnova receptů ze zálohy v nabídce Nástroje; poškozený soubor přitom zůstane "
                                "uložen jako ~data.dnk.");
    const QString folder = QDir::toNativeSeparators(QFileInfo(ProgramPath(fileName)).absolutePath());
    // arg() binds to the second literal only and fills both places in one pass, so a percent sign
    // in the folder's name does no harm.
    return what + QStringLiteral(" Soubor zůstal beze změny; program s ním nemůže pracovat a bude ukončen.\n\n")
           + QStringLiteral("Recepty obnovíte z poslední zálohy: ve složce „%1“ poškozený soubor %2 přejmenujte "
                            "(například na poskozena-%2), na jeho místo zkopírujte poslední zálohu databackup.dnk "
                            "pod názvem %2 a program spusťte znovu.")
                 .arg(folder, fileName);
}

void Note()
{
    state().seen = true;
}

bool Seen()
{
    return state().seen;
}

void Forget()
{
    state().seen = false;
    state().told = false;
}

Quiet::Quiet()
{
    ++state().quiet;
}

Quiet::~Quiet()
{
    --state().quiet;
}

void ReportFailure(const SqlFailure& failure)
{
    if (JePlnyDisk(failure) && JazykNacten()) {
        // Said in the user's words with what to do, not as the engine's English.
        Dialogs::message(TextNeulozenychZmen(failure), Msg::Critical, TextLokalizace(QStringLiteral("CZ023")));
        return;
    }
    if (!IsDamage(failure.code)) {
        Dialogs::unexpectedError(failure.message);
        return;
    }
    // Seen is set even under Quiet, while told stays false, so a later failure can still be told.
    State& s = state();
    s.seen = true;
    if (s.quiet > 0 || s.told)
        return;
    // Set before the dialog opens, so that a statement failing meanwhile does not open a second
    // one.
    s.told = true;
    Dialogs::message(Message(QStringLiteral("data.dnk"), false), Msg::Critical, QStringLiteral("Poškozená databáze"));
}

}
