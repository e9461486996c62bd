#pragma once
#include <QString>

// Language texts: loaded from Language/<Langue>.lng, looked up by key ("T0002", "[T0002]").
// The lowest of core's texts: it reads no settings and shows nothing itself.
void NacteniLokalizace();
// The language NacteniLokalizace loads: the setting Langue, which start-up reads from the
// database (Konfigurace(Setting::Langue) is this text).
QString& LanguageName();
// How a fault of the language file is told: the box of core/Dialogs, which plugs it in; without
// it the fault goes to the log.
void SetLanguageFaultReport(void (*report)(const QString& text));
// The text of `key`, with or without its brackets; "" when the key is not there.
QString TextLokalizace(const QString& key);
// Marks a text key kept in a table, so that the check of the language file finds it too.
constexpr const char* TextKey(const char* key)
{
    return key;
}
// True once a language file is loaded.
bool JazykNacten();
// The display name on the first line of a language file, or "".
QString NazevJazyka(const QString& path);
// The path of the language file named by `langue` (only its file-name part counts).
QString CestaJazyka(const QString& langue);
// Forgets every loaded text (tests and reloads).
void ZapomenutiLokalizace();
