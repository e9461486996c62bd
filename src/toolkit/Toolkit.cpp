#include "toolkit/Toolkit.h"
#include "core/FileUtils.h"
#include "core/ProgressWindow.h"
#include "toolkit/Accessibility.h"
#include "toolkit/FProgressWindow.h"
#include "toolkit/FUpdateDatabaseWindow.h"
#include "toolkit/QtDialogs.h"
#include "toolkit/ScreenFit.h"
#include "toolkit/VisibleMarks.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QTranslator>

namespace {
class Windows : public ProgressWindowProvider {
public:
    bool canShow() const override { return ProgressDialog::canShowWindows(); }
    FProgress* progress(bool create) override
    {
        if (!create && !FProgressWindow::isLoaded())
            return nullptr;
        return &FProgressWindow::instance();
    }
    FUpdateDatabase* updateDatabase(bool create) override
    {
        if (!create && !FUpdateDatabaseWindow::isLoaded())
            return nullptr;
        return &FUpdateDatabaseWindow::instance();
    }
    void unloadProgress() override { FProgressWindow::unload(); }
    void unloadUpdateDatabase() override { FUpdateDatabaseWindow::unload(); }
};

// Qt 6 asks the file dialog's type column ("Folder", "Drive", "%1 File") under the context
// QAbstractFileIconProvider, which the Czech texts of this Qt release lack; they still have the
// same words under the file dialog's context, so they are looked up there.
class TypySouboru : public QTranslator {
public:
    explicit TypySouboru(const QTranslator& qt) : m_qt(qt) { }
    bool isEmpty() const override { return m_qt.isEmpty(); }
    QString translate(const char* context, const char* sourceText, const char*, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return m_qt.translate("QFileDialog", sourceText, nullptr, n);
    }

private:
    const QTranslator& m_qt;
};
}

void InstallToolkit()
{
    // Qt's own dialogs (file dialog, message boxes) speak Czech like the rest of the program,
    // whatever the machine's locale. The program's own numbers and dates never took it from here.
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    QLocale::setDefault(czech);
    // Their captions and buttons from Qt's own Czech texts (qt6-translations-l10n).
    static QTranslator qtTexts;
    if (qtTexts.isEmpty()
        && qtTexts.load(czech, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
        static TypySouboru fileTypes(qtTexts);
        QCoreApplication::installTranslator(&fileTypes);
    }
    HlidaniVelikostiOken();
    InstallAccessibility();
    ZretelneZnacky();
    static QtDialogs dialogs;
    static Windows windows;
    Dialogs::setWindows(&dialogs);
    SetProgressWindows(&windows);
    RegistraceDotazuTiskarny([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); });
}
