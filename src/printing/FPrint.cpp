/*
 * Holds the recipes waiting to be printed and lets the user edit them first. Showing the window
 * copies the main window's shared document into a RichDocument of its own; closing it copies the
 * result back, leaves the shared one alone when the text is foreign (m_cizi), or empties it when
 * the text was temporary (DocasnyDokument). The QTextEdit and the RichDocument share one document
 * but have separate cursors, which signal handlers keep in step. Toolbar commands work on the
 * RichDocument; preview and printing run through the function pointers given to setPreview.
 */
#include "printing/FPrint.h"

#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/PickedRecipes.h"
#include "core/Region.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "printing/FormatToolbar.h"
#include "printing/PrintRun.h"
#include "printing/PrintingWidgets.h"
#include "printing/RichDocument.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const char* kDesignPrint = "_Tisk";

// The clipboard carries plain text with the desktop's line breaks.
QString forClipboard(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}
}

namespace {
// Plain function pointers let this window start the preview without including its header, while
// the preview's code includes this window's. Both stay null until setPreview is called, so callers
// test them.
struct Preview {
    void (*show)() = nullptr;
    int (*print)(const QString& pdf) = nullptr;
};
Preview& preview()
{
    static Preview p;
    return p;
}
}

void FPrint::setPreview(void (*show)(), int (*print)(const QString& pdf))
{
    preview() = {show, print};
}

QTextDocument* DokumentTisku()
{
    MainWindowServices* main = MainWindow();
    return main ? main->sharedDocument(MainWindowServices::SharedDocument::ReceptPrint) : nullptr;
}

void FPrint::zobrazit()
{
    FPrint* w = instance();
    if (!w)
        return;
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    spustit(w);
}

void FPrint::unload()
{
    // The pointer is read directly because instance() would create a window just to delete it.
    FPrint* w = ukazatel().data();
    if (!w)
        return;
    // The text goes back first, since deleting the window does not pass through Zavrit and the
    // edits would be lost.
    w->zpetDoDokumentu();
    delete w;
}

FPrint::FPrint() : JedinyDialog(MainWindow() ? MainWindow()->ownerWidget() : nullptr)
{
    setObjectName(QStringLiteral("FPrint"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Recepty k tisku"));
    NastavTag(this, QStringLiteral("11316"));
    setMinimumSize(400, 333);
    resize(1016, 655);
    m_text = new RichDocument(this);
    m_text->setObjectName(QStringLiteral("FText"));
    QFont base(QStringLiteral("Noto Sans"));
    base.setPointSizeF(10);
    m_text->document()->setDefaultFont(base);
    build();
    PripojeniHorkychKlaves(this);
    inicializace();
}

FPrint::~FPrint()
{
    // The font box's editor gives up the focus as the children go and reports a choice then;
    // this window's part is already gone by that time.
    disconnect(m_format, nullptr, this, nullptr);
}

void FPrint::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("SmartMenuXP"));
    outer->setMenuBar(m_menuBar);

    m_format = new FormatToolbar(this, {QStringLiteral("ZvetsitPismo"), QStringLiteral("ZmensitPismo"), QStringLiteral("|"),
                                        QStringLiteral("Tucne"), QStringLiteral("Kurziva"), QStringLiteral("Podtrzene"),
                                        QStringLiteral("BarvaPisma"), QStringLiteral("|"), QStringLiteral("Pismo"),
                                        QStringLiteral("|"), QStringLiteral("ZarovnaniLevo"),
                                        QStringLiteral("ZarovnaniStred"), QStringLiteral("ZarovnaniPravo"),
                                        QStringLiteral("|"), QStringLiteral("Vyjmout"), QStringLiteral("Kopirovat"),
                                        QStringLiteral("Vlozit"), QStringLiteral("|"), QStringLiteral("Zpet")});
    outer->addWidget(m_format->toolbar());

    auto* page = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 6, 8, 8);
    pageLayout->setSpacing(8);
    m_editor = new QTextEdit(page);
    m_editor->setObjectName(QStringLiteral("FText"));
    m_editor->setAccessibleName(TextLokalizace(QStringLiteral("11316")));
    // The editor shows the RichDocument's own document, so typing needs no copying; only the
    // cursor and selection have to be passed between the two.
    m_editor->setDocument(m_text->document());
    m_editor->setAcceptRichText(false); // pasting brings plain text, as the clipboard commands do
    m_editor->document()->setDocumentMargin(16);
    // The text keeps the printout's colours, chosen for paper: it is shown on white under any scheme.
    NastavitPozadi(m_editor, QPalette::Base, Qt::white);
    pageLayout->addWidget(m_editor, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_vymazat = TlacitkoTisku(page, "FBVymazat", "ST002", QStringLiteral("_Vyprázdnit"), "Vymazat");
    m_close = TlacitkoTisku(page, "FBClose", "91412", QStringLiteral("_Zavřít"), "Zavrit");
    m_nahled = TlacitkoTisku(page, "FBNahled", "91426", QStringLiteral("_Náhled"), "Nahled");
    m_tisk = TlacitkoTisku(page, "FBPrint", "91425", QString::fromUtf8(kDesignPrint), "Tisk");
    buttons->addWidget(m_vymazat);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_nahled);
    buttons->addWidget(m_tisk);
    pageLayout->addLayout(buttons);
    outer->addWidget(page, 1);

    connect(m_format, &FormatToolbar::clicked, this, &FPrint::prikaz);
    connect(m_format, &FormatToolbar::fontChosen, this, &FPrint::fontChosen);
    connect(m_format, &FormatToolbar::sizeChosen, this, &FPrint::sizeChosen);
    connect(m_vymazat, &QAbstractButton::clicked, this, &FPrint::Vymazat);
    connect(m_close, &QAbstractButton::clicked, this, &FPrint::Zavrit);
    connect(m_nahled, &QAbstractButton::clicked, this, &FPrint::Nahled);
    connect(m_tisk, &QAbstractButton::clicked, this, &FPrint::Tisk);
    // The box's selection is the document's.
    auto fromEditor = [this] { m_text->setTextCursor(m_editor->textCursor()); };
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, fromEditor);
    connect(m_editor, &QTextEdit::selectionChanged, this, fromEditor);
    connect(m_text, &RichDocument::selectionChanged, this, &FPrint::zmenaVyberu);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { ZobrazeniNapovedy(QStringLiteral("\\tisk.htm"), QStringLiteral("#")); });
}

void FPrint::inicializace()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    m_format->NaplnitVelikostiPisma();
    m_format->NaplnitPisma();
    VytvoritMenuTisku();
    setWindowIcon(Ikona(QStringLiteral("Tisk")));
}

void FPrint::VytvoritMenuTisku()
{
    // inicializace can run a second time from Aktivace, so the old entries are removed first.
    m_menuBar->clear();
    m_menu.clear();
    auto add = [this](QMenu* menu, const char* key, const QString& text, const char* picture) {
        QAction* a = menu->addAction(Ikona(QLatin1String(picture)), text);
        a->setObjectName(QLatin1String(key));
        m_menu.insert(QLatin1String(key), a);
        return a;
    };
    const QString more = QStringLiteral("...");
    QMenu* soubor = m_menuBar->addMenu(TextLokalizace(QStringLiteral("91432")));
    soubor->setObjectName(QStringLiteral("MSoubor"));
    connect(add(soubor, "MNahled", TextLokalizace(QStringLiteral("91426")) + more, "Nahled"), &QAction::triggered, this,
            &FPrint::Nahled);
    connect(add(soubor, "MTisk", TextLokalizace(QStringLiteral("91425")) + more, "Tisk"), &QAction::triggered, this,
            &FPrint::Tisk);
    connect(add(soubor, "MNastaveni", TextLokalizace(QStringLiteral("91427")) + more, "Nastaveni"), &QAction::triggered,
            this, [] { Okna::otevrit(QStringLiteral("FEditorSestav")); });
    soubor->addSeparator();
    connect(add(soubor, "MZavrit", TextLokalizace(QStringLiteral("91412")), "Zavrit"), &QAction::triggered, this,
            &FPrint::Zavrit);
    QMenu* format = m_menuBar->addMenu(TextLokalizace(QStringLiteral("91434")));
    format->setObjectName(QStringLiteral("MFormat"));
    connect(add(format, "MPismo", TextLokalizace(QStringLiteral("91431")) + more, "Pismo"), &QAction::triggered, this,
            &FPrint::PismoDialog);
    m_menu.value(QStringLiteral("MNastaveni"))->setEnabled(Okna::existuje(QStringLiteral("FEditorSestav")));
}

void FPrint::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running Aktivace then would load the shared document again over the user's edits.
    if (!e->spontaneous())
        Aktivace();
}

void FPrint::Aktivace()
{
    // The design caption on the Print button is taken as a sign that inicializace returned early,
    // so the texts, font lists and menu are set up now.
    if (m_tisk->Caption() == QString::fromUtf8(kDesignPrint))
        inicializace();
    if (QAction* a = m_menu.value(QStringLiteral("MNastaveni")))
        a->setEnabled(Okna::existuje(QStringLiteral("FEditorSestav")));
    doEditoru();
    // The flag is consumed here, so it marks this one showing only; DocasnyDokument then makes
    // closing empty the shared document instead of saving the text to it.
    if (DocasnyTisk()) {
        DocasnyTisk() = false;
        DocasnyDokument = true;
    }
    MainWindowServices* main = MainWindow();
    // With nothing queued and a recipe selected in the main window, TiskReceptu is opened and the
    // shared document is then loaded a second time to pick up what it put there. The result counts
    // as temporary, so the selected recipe does not stay in the queue after closing.
    if (m_text->isEmpty() && main && main->selectedRow() > 0 && !main->selectedId().isEmpty()) {
        Okna::otevrit(QStringLiteral("TiskReceptu"));
        doEditoru();
        DocasnyDokument = true;
    }
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FPrint::doEditoru()
{
    m_cizi = false;
    QTextDocument* source = DokumentTisku();
    // The copy is made through RTF, so edits stay out of the main window's document until
    // zpetDoDokumentu.
    if (source)
        m_text->setRtf(RtfWriter::write(*source));
    else
        m_text->setText(QString());
    // Otherwise the Zpet command could take back the loading itself and return to an earlier text.
    m_text->document()->clearUndoRedoStacks();
    m_editor->setTextCursor(m_text->textCursor());
    zmenaVyberu();
}

void FPrint::vlozitCiziDokument(const QByteArray& rtf)
{
    m_text->setRtf(rtf);
    m_text->document()->clearUndoRedoStacks();
    m_editor->setTextCursor(m_text->textCursor());
    // Keeps zpetDoDokumentu from overwriting the recipe queue with this text. Text and mark last
    // until doEditoru runs at the next showing, so a call made before the window is shown is
    // undone by the showing.
    m_cizi = true;
}

void FPrint::zpetDoDokumentu()
{
    QTextDocument* target = DokumentTisku();
    if (target && !m_cizi) {
        // One change for the main window, with the document as it ends up: the reader empties
        // the document on its way, which must not empty the list of its recipes.
        const bool writing = VytvareniDokumentu();
        VytvareniDokumentu() = true;
        if (m_text->isEmpty() || DocasnyDokument)
            target->setPlainText(QString());
        else
            RtfReader::read(m_text->rtf(), target);
        // The earlier value is put back rather than false, so a caller that had already set the
        // flag keeps it. This comes before the signal, so the handlers of this one change no
        // longer find the flag set by this method.
        VytvareniDokumentu() = writing;
        emit target->contentsChanged();
    }
    DocasnyDokument = false;
}

void FPrint::Zavrit()
{
    // The text must be back before done ends the modal loop, as the code that showed the window
    // goes on from there.
    zpetDoDokumentu();
    done(QDialog::Rejected);
}

void FPrint::reject()
{
    Zavrit();
}

void FPrint::closeEvent(QCloseEvent* e)
{
    // The title bar's close box unloads the window once its modal showing has ended.
    m_uvolnit = true;
    // QDialog::closeEvent calls reject on a visible dialog, which leads to Zavrit and so writes
    // the text back. The flag is set earlier because the showing ends inside this call.
    QDialog::closeEvent(e);
}

void FPrint::zmenaVyberu()
{
    // Setting one cursor raises the signal that sets the other. The comparison ends that exchange
    // once both stand at the same place.
    if (m_editor->textCursor() != m_text->textCursor())
        m_editor->setTextCursor(m_text->textCursor());
    m_format->zobrazitFormat(*m_text);
}

void FPrint::prikaz(const QString& key)
{
    RichDocument& d = *m_text;
    QAction* a = m_format->action(key);
    // A click toggles a checkable action before its signal is sent, so the state read here is the
    // one wanted, not the one before.
    const bool pressed = a && a->isChecked();
    if (key == QLatin1String("ZvetsitPismo")) {
        d.stepSelFontSize(1, 1, 80);
    } else if (key == QLatin1String("ZmensitPismo")) {
        d.stepSelFontSize(-1, 7, 1638);
    } else if (key == QLatin1String("Tucne")) {
        d.setSelBold(pressed);
    } else if (key == QLatin1String("Kurziva")) {
        d.setSelItalic(pressed);
    } else if (key == QLatin1String("Podtrzene")) {
        d.setSelUnderline(pressed);
    } else if (key == QLatin1String("BarvaPisma")) {
        // Only a colour the user confirms.
        if (const std::optional<QColor> c = Dialogs::chooseColour(d.selColor().value_or(Qt::black), this))
            d.setSelColor(*c);
    } else if (key == QLatin1String("Pismo")) {
        PismoDialog();
    } else if (key == QLatin1String("ZarovnaniLevo")) {
        d.setSelAlignment(RichDocument::Left);
    } else if (key == QLatin1String("ZarovnaniStred")) {
        d.setSelAlignment(RichDocument::Centre);
    } else if (key == QLatin1String("ZarovnaniPravo")) {
        d.setSelAlignment(RichDocument::Right);
    } else if (key == QLatin1String("Vyjmout")) {
        // Copying comes before removal; afterwards the selected text would be gone.
        QGuiApplication::clipboard()->setText(forClipboard(d.selText()));
        d.setSelText(QString());
    } else if (key == QLatin1String("Kopirovat")) {
        QGuiApplication::clipboard()->setText(forClipboard(d.selText()));
    } else if (key == QLatin1String("Vlozit")) {
        d.setSelText(QGuiApplication::clipboard()->text());
    } else if (key == QLatin1String("Zpet")) {
        if (d.canUndo())
            d.undo();
    }
    // The command may have moved the RichDocument's cursor or changed the format, so the editor
    // and the buttons are brought into line with it. The focus goes back to the text, so the user
    // can go on typing.
    m_editor->setTextCursor(d.textCursor());
    m_format->zobrazitFormat(d);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FPrint::PismoDialog()
{
    RichDocument& d = *m_text;
    QFont shown = d.document()->defaultFont();
    if (const auto family = d.selFontName())
        shown.setFamilies({*family});
    if (const auto points = d.selFontSize())
        shown.setPointSizeF(*points);
    // Where the selection has no value for an attribute, the dialog starts with it off. Confirming
    // applies all six properties to the whole selection: if bold had no value and is left off, all
    // of the selection ends up not bold.
    shown.setBold(d.selBold().value_or(false));
    shown.setItalic(d.selItalic().value_or(false));
    shown.setUnderline(d.selUnderline().value_or(false));
    shown.setStrikeOut(d.selStrikeThru().value_or(false));
    const std::optional<QFont> chosen = Dialogs::chooseFont(shown, this);
    if (!chosen)
        return;
    d.setSelFontName(chosen->family());
    d.setSelFontSize(chosen->pointSizeF());
    d.setSelBold(chosen->bold());
    d.setSelItalic(chosen->italic());
    d.setSelUnderline(chosen->underline());
    d.setSelStrikeThru(chosen->strikeOut());
    m_editor->setTextCursor(d.textCursor());
    m_format->zobrazitFormat(d);
}

void FPrint::fontChosen(const QString& family)
{
    m_text->setSelFontName(family);
    m_editor->setTextCursor(m_text->textCursor());
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FPrint::sizeChosen(const QString& text)
{
    bool ok = false;
    const double points = Region::toNumber(text, 0, &ok);
    // Text that is no number and sizes of zero or less are ignored: "abc" and "0" change nothing,
    // while "12" sets 12 points.
    if (!ok || points <= 0)
        return;
    m_text->setSelFontSize(points);
    m_editor->setTextCursor(m_text->textCursor());
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FPrint::Nahled()
{
    ZpravaBezTiskarny(this);
    if (preview().show)
        preview().show();
    // The preview is modal, so the flag is read after the user has closed it. Laying out a preview
    // clears it and only the preview's print command sets it, so closing the preview in another
    // way prints nothing.
    if (TiskPoNahledu() && preview().print)
        preview().print(QStringLiteral("Recepty.pdf"));
}

void FPrint::Tisk()
{
    ZpravaBezTiskarny(this);
    if (preview().print)
        preview().print(QStringLiteral("Recepty.pdf"));
}

void FPrint::Vymazat()
{
    m_text->setText(QString());
    // The shared document is emptied at once, not on closing. VytvareniDokumentu is left alone, so
    // the main window sees a real emptying and not a rewrite in progress.
    if (QTextDocument* target = DokumentTisku())
        target->setPlainText(QString());
    m_editor->setFocus(Qt::OtherFocusReason);
}
