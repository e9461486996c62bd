#pragma once
#include <QString>

// Values kept in morvelina.conf beside the program (INI). None of them comes from the database.
namespace AppConfig {
inline constexpr const char* kDefaultPassword = "Qx7T40pLm9Rk52bWz31N";
inline constexpr const char* kDefaultWebBase = "https://morvelina.example";
inline constexpr const char* kDefaultMakerMailbox = "recepty@morvelina.example";

QString configPath();
// The key of every database file the program opens or creates. Never log or show it.
QString databasePassword();
void setDatabasePassword(const QString& password);
// Base address of the program's web site, without a trailing "/".
QString webBaseUrl();
QString makerMailbox();
}
