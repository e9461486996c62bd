#include "exchange/ExportFrame.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/MainWindowServices.h"
#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/ProgressWindow.h"
#include "exchange/FZnakovaSada.h"

#include <QWidget>

namespace {
// The status bar panel that shows the running export.
constexpr int kPanelStavu = 4;

QWidget* vlastnik()
{
    MainWindowServices* main = MainWindow();
    return main ? main->ownerWidget() : nullptr;
}

// The progress window over the main window, for the length of the export.
class PrubehExportu : public ProgressSink {
public:
    void begin(int maximum, const QString& caption, const QString& info, const QString& iconKey) override
    {
        if (!ProgressWindow::canShow())
            return;
        FProgress& p = FProgress::instance();
        p.setMaximum(maximum);
        p.setCaption(caption);
        p.setInfo(info);
        p.setPicture(iconKey);
        p.showModeless(vlastnik());
        m_guard.shown = true;
    }
    void step(int value) override
    {
        if (m_guard.shown)
            FProgress::instance().setValue(value);
    }
    void end() override
    {
        if (m_guard.shown && FProgress::isLoaded())
            FProgress::instance().hideProgress();
        m_guard.shown = false;
    }

private:
    FProgressGuard m_guard;
};

// Puts the status bar's text back however the export ends.
class TextStavu {
public:
    explicit TextStavu(const QString& titulek) : m_main(MainWindow())
    {
        if (!m_main)
            return;
        m_puvodni = m_main->statusText(kPanelStavu);
        m_main->setStatusText(kPanelStavu, titulek + QStringLiteral(" ..."));
    }
    ~TextStavu()
    {
        if (m_main && MainWindow() == m_main)
            m_main->setStatusText(kPanelStavu, m_puvodni);
    }
    TextStavu(const TextStavu&) = delete;
    TextStavu& operator=(const TextStavu&) = delete;

private:
    MainWindowServices* m_main;
    QString m_puvodni;
};
}

void SpusteniExportu(FormatExportu format, const QString& argument)
{
    const bool cilZadan = !argument.isEmpty() && (format == FormatExportu::MVF || format == FormatExportu::RTF);
    const QString titulek = TitulekExportu(format);
    const TextStavu stav(titulek);
    // The old program's files name no character set: the user chooses what the receiver reads.
    if (format == FormatExportu::MMF && !VolbaZnakoveSadyExportu(vlastnik()))
        return;

    // An earlier file of the chosen name is replaced only once the new one is complete.
    const QString cesta = cilZadan ? argument
                                   : DialogUlozit(titulek, VzorExportu(format), VychoziNazevExportu(format),
                                                  NahrazeniSouboru::PriZapisu);
    if (cesta == QLatin1String(kDialogZrusen))
        return;
    if (QWidget* main = vlastnik())
        main->repaint(); // the dialog has just closed over it

    PrubehExportu prubeh;
    const VysledekExportu vysledek = Export(format, VybraneID(), cesta, cilZadan ? nullptr : &prubeh);
    prubeh.end();
    const ZpravaExportu zprava = ZpravaPoExportu(format, vysledek, cilZadan);
    if (!zprava.text.isEmpty())
        Dialogs::message(zprava.text, zprava.styl, titulek, vlastnik());
}
