#pragma once
#include "core/Nutrition.h"

#include <QString>

class SqlConnection;

// The nutrition values kept in the database: per recipe (table NutricniHodnoty, following the
// recipe store's change notes) and the user's choices per wording (table VolbyPotravin).
namespace Vyziva {

// Gives a file of an earlier build the tables of the values and the choices.
bool ZajistitTabulky(SqlConnection& connection, QString* error = nullptr);

// Gives the print layout of a file of an earlier build its nutrition items (heading and values,
// not shown), after its other items. A file without a layout table is left alone.
bool DoplnitSestavu(SqlConnection& connection, QString* error = nullptr);

// The table of the user's choices, which backups, restores and upgrades carry over.
inline constexpr char kTabulkaVoleb[] = "VolbyPotravin";
// Whether `connection`'s file has that table (files of earlier builds do not).
bool MaTabulkuVoleb(SqlConnection& connection);

// Brings the food tables (Potraviny, PotravinyCesky) of `connection`'s file to those of the
// program's template `templatePath` when they differ (a file of an earlier build, a newer
// program), and lets every recipe be worked out again then. The file keeps a hash of the template
// it was compared with: the same template again is not read at all. False on failure.
bool ObnovitPotraviny(SqlConnection& connection, const QString& templatePath, QString* error = nullptr);

// Works out the recipes changed since the last call (all of them the first time, and after a
// choice changed), at most `nejvic` in one transaction. The number worked out (0: all are up to
// date), -1 on failure.
qint64 Dohnat(SqlConnection& connection, const Tabulka& tabulka, qint64 nejvic, QString* error = nullptr);

// Keeps the user's choice for a wording (a food, grams of one of its amount; Volba{} removes it)
// and lets every recipe be worked out again.
bool UlozitVolbu(SqlConnection& connection, const QString& zneni, const Volba& volba, QString* error = nullptr);

struct Ulozene {
    int porce = 0;
    double hmotnost = 0; // grams per serving
    Hodnoty naPorci{};
    int nezapocteno = 0;
};
// The values kept for a recipe; false when none are kept (yet).
bool NacistUlozene(SqlConnection& connection, const QString& id, Ulozene* ulozene);

}
