#pragma once
#include <QString>
#include <functional>

// Files, folders, the printer and the file dialogs shared by every window.

// The answer of a file dialog that was cancelled or failed.
inline constexpr const char* kDialogZrusen = "ERR";

// The open dialog. `pattern` is "*.ext" or a list such as "*.txt; *.*"; `initialFile` may be "".
// `typeName` names the kind of file the pattern stands for ("Obrázky"); "" gives the general
// "Soubor typu". The chosen path, or "ERR" when cancelled, failed or left at the pattern.
QString DialogOtevrit(const QString& title, const QString& pattern, const QString& initialFile,
                      const QString& typeName = QString());
// What the save dialog does with an existing file the user agrees to replace.
enum class NahrazeniSouboru {
    SmazatHned, // deleted before the path is returned
    PriZapisu,  // left in place: the caller replaces it once its new file is complete
};
// The save dialog for one pattern "*.ext": the chosen path with the pattern's extension forced.
// An existing file is overwritten only after the user agrees; "ERR" when cancelled, failed,
// or the old file cannot be replaced (read-only, or it cannot be deleted).
QString DialogUlozit(const QString& title, const QString& pattern, const QString& initialFile,
                     NahrazeniSouboru nahrazeni = NahrazeniSouboru::SmazatHned);

// True when the path (wildcards * and ? allowed in its file-name part) names a normal file;
// hidden files and folders do not count.
bool ExistujeSoubor(const QString& path);

// True when a printer is installed.
bool ExistujeTiskarna();
// The query of the installed printers, plugged in by the toolkit at start-up (printers are
// Qt Print Support's business); without it there is no printer.
void RegistraceDotazuTiskarny(std::function<bool()> query);
// Tests replace the printer query; an empty function restores it.
void NastaveniTestuTiskarny(std::function<bool()> probe);

// Creates the folder with every missing parent. True when it exists afterwards.
bool VytvoreniSlozky(const QString& path);
