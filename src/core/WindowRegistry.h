#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The windows and commands of the subsystems plug in here by name, so that the main window
// opens them through one place and shows a command disabled until its window exists.
// Names: "FRead.view", "FRead.edit", "FRead.new", "FShowRecept", "FSearch", "FWeb" (argument
// "MODE|address"), "FImport" (argument: the type to start with, "CSV", "MVF", ...; "" lets the
// user choose), "FImportSouboru" (argument: a file opened from outside, the wizard starts on it),
// "FImportInternet", "FExportMail" (argument "tise": silent, the outcome in
// VysledekExportMail), "FSendRecept", "ExportTXT", "ExportRTF", "ExportCSV", "ExportMVF",
// "ExportTGX", "ExportJSON" (the picked recipes VybraneID; argument "": the normal export with the file dialog,
// the progress window and the done message; ExportMVF and ExportRTF also take a target path:
// then no dialog, no progress window and no done message), "FPrint", "FShopping",
// "TiskReceptu", "NakupniKosik", "FMenu", "FBMI", "FAlkoholTest", "FEcka", "FChybyNamety",
// "FAktualizace", "FSetings" (argument: the page to start at, "" the first), "FEditorSestav",
// "ZalohaDat", "ObnovaDat".
namespace Okna {
using Opener = std::function<void(const QString& argument)>;
void registrovat(const QString& name, Opener open);
bool existuje(const QString& name);
// Every name registered, sorted (tests check that each window is reached).
QStringList registeredNames();
void odregistrovat(const QString& name);
// Runs the window or command; false when nothing is registered under that name.
bool otevrit(const QString& name, const QString& argument = QString());
// Unloads run by the main window's shutdown, in the order they were registered.
void registrovatZavreni(const QString& name, std::function<void()> unload);
// Runs the unloads named in `order` first, in that order, then any others.
void zavritVse(const QStringList& order);
void zapomenout(); // tests: forget every registration
}
