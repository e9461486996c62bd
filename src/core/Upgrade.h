#pragma once
#include <QDate>
#include <QString>

// Moves the user's data from the old database (main connection) into a newly delivered one
// (second connection): recipes and downloaded packages replace the delivered ones, the other
// tables are merged with the old row winning, old category numbers are renumbered; then the new
// database is marked current, oversized grid column widths are reset and undated recipes dated
// today. Everything is written in one transaction on the new database; the old one is only read.
// Returns false on failure: with `error` given it says why there, otherwise the common error
// box says it.
bool AktualizaceDatabaze(QString* error = nullptr);

class SqlConnection;

// Recipes that the import wizard of earlier builds stored as the user's own (origin 0), so that
// they were offered to the maker as the user's recipes, get the origin of imported recipes: 2
// when their note is the page's address alone (a web page), else 1. They are told apart by the
// difficulty they lack: the recipe window always writes it, the wizard's file and page imports
// never do. Runs once per file (the setting kPuvodImportuOpraven marks it); false with `error`
// when it failed, and then it is tried again at the next start.
inline constexpr const char* kPuvodImportuOpraven = "PuvodImportuOpraven";
bool OpravaPuvoduImportu(SqlConnection& db, QString* error = nullptr);

// True when the table can be read on the main connection.
bool ExistujeTabulka(const QString& table);

// The day number (days since 30 December 1899) of `date`.
int CisloDne(const QDate& date);
