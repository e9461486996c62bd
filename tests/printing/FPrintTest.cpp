// The print queue window over the main window's print document: the copy, its toolbar, clearing,
// the temporary document, printing without a printer.
#include "PdfText.h"
#include "PrintWindowFixture.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "printing/FPrint.h"
#include "printing/FormatToolbar.h"
#include "printing/PrintRun.h"
#include "printing/PrintingWindowSetup.h"
#include "printing/RichDocument.h"
#include "toolkit/QuorixButton.h"
#include "support/MenuKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {
// Goes through std::string so that a failed comparison prints readable UTF-8 text, which matters
// for the Czech strings compared here.
std::string s(const QString& q)
{
    return q.toStdString();
}

QuorixButton* button(QWidget* w, const char* name)
{
    return w->findChild<QuorixButton*>(name);
}

// Selects `part` of the window's copy as the user would, in the box.
void selectPart(FPrint* p, const QString& part, int from = 0)
{
    RichDocument* d = p->FText();
    const int at = d->text().indexOf(part, from);
    // A part that is not found stops only this helper; the test goes on with the old selection,
    // but is already marked as failed.
    ASSERT_GE(at, 0) << s(part);
    d->select(at, part.size());
    // The selection is made in the document first and its cursor is then handed to the text box,
    // so that toolbar commands and the document's sel functions speak of the same range.
    p->editor()->setTextCursor(d->textCursor());
}

// Triggers the toolbar's action directly, with no mouse involved. A checkable action changes its
// checked state as part of the trigger, and a disabled one ignores it.
void click(FPrint* p, const char* key)
{
    QAction* a = p->format()->action(QLatin1String(key));
    ASSERT_TRUE(a) << key;
    a->trigger();
}

bool pressed(FPrint* p, const char* key)
{
    return p->format()->action(QLatin1String(key))->isChecked();
}
}

class FPrintTest : public PrintWindowFixture { };

TEST_F(FPrintTest, OpensOnTheMainDocumentAndClosingWritesTheEditsBack)
{
    VybraneID() = "A1,B2";
    // Queues both picked recipes into the main window's document. The queue window is then
    // expected to show exactly this text, which is kept to tell later edits from the original.
    ASSERT_TRUE(Okna::otevrit("TiskReceptu"));
    const QString before = w->FReceptPrint()->text();
    ASSERT_TRUE(w->menuAction("SmartButTisk")->isEnabled());
    // The handler has to be set up before the command at the end is triggered: the window is
    // modal, so the trigger does not return until the window has closed, and the checks inside run
    // meanwhile.
    const auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        EXPECT_EQ(p->windowTitle(), TextLokalizace("11316"));
        EXPECT_EQ(button(p, "FBPrint")->Caption(), TextLokalizace("91425"));
        EXPECT_TRUE(p->isMaximized());
        EXPECT_EQ(s(p->FText()->text()), s(before));
        EXPECT_FALSE(p->DocasnyDokument);
        // Underline a recipe's name and type a line at the end.
        selectPart(p, "Cukrová poleva");
        click(p, "Podtrzene");
        // Moving to the end also drops the selection; otherwise the typed text would replace the
        // underlined name.
        p->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(p->editor(), " Dobrou chut!");
        // Nothing reaches the main window before the window closes.
        EXPECT_EQ(s(w->FReceptPrint()->text()), s(before));
        button(p, "FBClose")->click();
    });
    w->menuAction("SmartButTisk")->trigger();
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    RichDocument* main = w->FReceptPrint();
    EXPECT_EQ(s(main->text()), s(before + " Dobrou chut!"));
    // Offsets taken from the old text still hold, because the only text added stands at the end.
    // The name is 14 characters long and must come back underlined; the first 10 characters, the
    // title "Bramboráky", must have kept their bold, their centring and no underline.
    main->select(before.indexOf("Cukrová poleva"), 14);
    EXPECT_EQ(main->selUnderline(), std::optional<bool>(true));
    main->select(0, 10);
    EXPECT_EQ(main->selUnderline(), std::optional<bool>(false));
    EXPECT_EQ(main->selBold(), std::optional<bool>(true));
    EXPECT_EQ(main->selAlignment(), std::optional<int>(RichDocument::Centre));
    EXPECT_EQ(TiskFrontaID(), "A1,B2"); // edits never touch the list
    EXPECT_EQ(w->indicatorIcon(2), "TiskA");
}

// Covers both starting states. With an empty document the window builds one for the selected
// recipe, marks it temporary through DocasnyDokument, and on closing drops the text and the queued
// ID again. With A1 already in the document the picked B2 is not added, the flag stays false and
// the text survives closing.
TEST_F(FPrintTest, AnEmptyDocumentIsBuiltForTheSelectedRecipeAndDroppedOnClosing)
{
    w->selectRow(rowOf("B2"));
    VybraneID() = "B2"; // as the last command left the queue
    auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        EXPECT_TRUE(p->FText()->text().startsWith("Cukrová poleva"));
        EXPECT_TRUE(p->DocasnyDokument);
        p->reject(); // Esc closes as the close button does
    });
    ASSERT_TRUE(Okna::otevrit("FPrint"));
    ASSERT_TRUE(outcome->ran);
    EXPECT_TRUE(w->FReceptPrint()->isEmpty());
    EXPECT_EQ(TiskFrontaID(), "");
    EXPECT_EQ(w->indicatorIcon(2), "TiskN");

    // A document that holds something is never built on.
    VybraneID() = "A1";
    Okna::otevrit("TiskReceptu");
    VybraneID() = "B2";
    outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        EXPECT_TRUE(p->FText()->text().startsWith("Bramboráky"));
        EXPECT_FALSE(p->FText()->text().contains("Cukrová poleva"));
        EXPECT_FALSE(p->DocasnyDokument);
        button(p, "FBClose")->click();
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(outcome->ran);
    EXPECT_TRUE(w->FReceptPrint()->text().startsWith("Bramboráky"));
}

TEST_F(FPrintTest, APrintCommandsOwnFillIsDroppedOnClosingWhatTheUserAddedStays)
{
    // The main window's print command on a selected recipe fills the empty document for this
    // print only: the next print of another recipe must not print both.
    w->selectRow(rowOf("B2"));
    auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        EXPECT_TRUE(p->FText()->text().startsWith("Cukrová poleva"));
        EXPECT_TRUE(p->DocasnyDokument);
        button(p, "FBClose")->click();
    });
    w->runMenuCommand("MTisk");
    ASSERT_TRUE(outcome->ran);
    EXPECT_TRUE(w->FReceptPrint()->isEmpty());
    EXPECT_EQ(TiskFrontaID(), "");
    // The flag must be down again by now, or the recipes queued next could be taken for a
    // temporary fill and be dropped on closing.
    EXPECT_FALSE(DocasnyTisk());

    // Recipes the user put into the document himself stay after the same command.
    VybraneID() = "A1";
    Okna::otevrit("TiskReceptu");
    outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        EXPECT_FALSE(static_cast<FPrint*>(window)->DocasnyDokument);
        button(static_cast<FPrint*>(window), "FBClose")->click();
    });
    w->runMenuCommand("MTisk");
    ASSERT_TRUE(outcome->ran);
    EXPECT_TRUE(w->FReceptPrint()->text().startsWith("Bramboráky"));
    EXPECT_EQ(TiskFrontaID(), "A1");
}

TEST_F(FPrintTest, ToolbarActsOnTheSelection)
{
    VybraneID() = "A1";
    Okna::otevrit("TiskReceptu");
    const auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        RichDocument* d = p->FText();
        FormatToolbar* f = p->format();

        // The toolbar shows the selection's format.
        selectPart(p, "Bramboráky");
        EXPECT_TRUE(pressed(p, "Tucne"));
        EXPECT_FALSE(pressed(p, "Kurziva"));
        EXPECT_TRUE(pressed(p, "ZarovnaniStred"));
        EXPECT_FALSE(pressed(p, "ZarovnaniLevo"));
        EXPECT_EQ(f->font()->currentText(), "Noto Serif");
        EXPECT_EQ(f->size()->currentText(), "18");
        selectPart(p, "Kategorie: Předkrmy"); // a bold label and a plain value
        // A button shows pressed only when the whole selection has the format; here the label is
        // bold and the value is not, so bold reads as off. Both have size 10, so the size box
        // still shows a number.
        EXPECT_FALSE(pressed(p, "Tucne"));
        EXPECT_TRUE(pressed(p, "ZarovnaniLevo"));
        EXPECT_EQ(f->size()->currentText(), "10");

        // Two-state buttons set what they show.
        click(p, "Tucne");
        // From a mixed selection the first click sets bold everywhere instead of reversing each
        // part.
        EXPECT_EQ(d->selBold(), std::optional<bool>(true));
        click(p, "Kurziva");
        EXPECT_EQ(d->selItalic(), std::optional<bool>(true));
        click(p, "Kurziva");
        EXPECT_EQ(d->selItalic(), std::optional<bool>(false));
        click(p, "Podtrzene");
        EXPECT_EQ(d->selUnderline(), std::optional<bool>(true));

        // Alignment: one button pressed; the pressed one clicked again stays pressed.
        click(p, "ZarovnaniPravo");
        EXPECT_EQ(d->selAlignment(), std::optional<int>(RichDocument::Right));
        click(p, "ZarovnaniPravo");
        EXPECT_TRUE(pressed(p, "ZarovnaniPravo"));
        EXPECT_FALSE(pressed(p, "ZarovnaniLevo"));
        EXPECT_EQ(d->selAlignment(), std::optional<int>(RichDocument::Right));
        click(p, "ZarovnaniStred");
        EXPECT_EQ(d->selAlignment(), std::optional<int>(RichDocument::Centre));
        EXPECT_FALSE(pressed(p, "ZarovnaniPravo"));

        // Sizes: up to 80, down to 7, a mixed selection keeps its differences.
        const struct {
            // Size before the click, the action, and the size expected. A click changes the size
            // by one point and stops at the limits: 79.5 would become 80.5 and is held at 80, and
            // 7 stays 7 when made smaller.
            double from;
            const char* key;
            double to;
        } sizes[] = {{12, "ZvetsitPismo", 13},
                     {79.5, "ZvetsitPismo", 80},
                     {80, "ZvetsitPismo", 80},
                     {8, "ZmensitPismo", 7},
                     {7, "ZmensitPismo", 7}};
        for (const auto& c : sizes) {
            selectPart(p, "Bramboráky");
            d->setSelFontSize(c.from);
            click(p, c.key);
            EXPECT_EQ(d->selFontSize(), std::optional<double>(c.to)) << c.from << " " << c.key;
        }
        selectPart(p, "Suroviny:\r\n2 kg");
        const int start = d->selStart();
        click(p, "ZvetsitPismo");
        EXPECT_EQ(d->selFontSize(), std::nullopt);
        d->select(start, 9);
        EXPECT_EQ(d->selFontSize(), std::optional<double>(14));
        d->select(start + 11, 4);
        EXPECT_EQ(d->selFontSize(), std::optional<double>(12));

        // The boxes' lists choose a font and a size.
        selectPart(p, "Postup:");
        const int other = f->font()->findText("DejaVu Sans");
        ASSERT_GE(other, 0);
        // The signal is emitted by hand because a combo box sends activated only for a choice made
        // by the user, not when its index is set from code.
        emit f->font()->activated(other);
        EXPECT_EQ(d->selFontName(), std::optional<QString>("DejaVu Sans"));
        selectPart(p, "Postup:");
        emit f->size()->activated(f->size()->findText("24"));
        EXPECT_EQ(d->selFontSize(), std::optional<double>(24));

        // Colour and font dialogs apply what the user confirms.
        selectPart(p, "Jana Nováková");
        // The dialogs are answered in advance: a value stands for a confirmed choice and nullopt
        // for a cancelled one. After the cancelled round the text must still have the green from
        // the first.
        Dialogs::setNextColour(QColor(0, 128, 0));
        click(p, "BarvaPisma");
        EXPECT_EQ(d->selColor(), std::optional<QColor>(QColor(0, 128, 0)));
        Dialogs::setNextColour(std::nullopt);
        click(p, "BarvaPisma");
        EXPECT_EQ(d->selColor(), std::optional<QColor>(QColor(0, 128, 0)));
        // Differs from the author line's own format in family, size, weight, slant and strike-out,
        // so each property is seen to be applied, including italic being turned off.
        QFont chosen(QStringLiteral("Noto Serif"));
        chosen.setPointSize(16);
        chosen.setBold(true);
        chosen.setStrikeOut(true);
        Dialogs::setNextFont(chosen);
        click(p, "Pismo");
        EXPECT_EQ(d->selFontName(), std::optional<QString>("Noto Serif"));
        EXPECT_EQ(d->selFontSize(), std::optional<double>(16));
        EXPECT_EQ(d->selBold(), std::optional<bool>(true));
        EXPECT_EQ(d->selItalic(), std::optional<bool>(false)); // it was italic
        EXPECT_EQ(d->selStrikeThru(), std::optional<bool>(true));
        Dialogs::setNextFont(std::nullopt);
        p->menuAction("MPismo")->trigger();
        EXPECT_EQ(d->selFontSize(), std::optional<double>(16));

        // The clipboard commands carry plain text; nothing selected copies nothing.
        QClipboard* clipboard = QGuiApplication::clipboard();
        selectPart(p, "2 kg brambor\r\n4 vejce");
        click(p, "Kopirovat");
        EXPECT_EQ(clipboard->text(), "2 kg brambor\n4 vejce");
        d->setSelStart(3);
        p->editor()->setTextCursor(d->textCursor());
        click(p, "Kopirovat");
        EXPECT_EQ(clipboard->text(), "");
        const QString full = d->text();
        selectPart(p, "Smažíme dozlatova.");
        click(p, "Vyjmout");
        EXPECT_EQ(clipboard->text(), "Smažíme dozlatova.");
        EXPECT_FALSE(d->text().contains("Smažíme dozlatova.")) << s(d->text());
        d->setSelStart(0);
        p->editor()->setTextCursor(d->textCursor());
        click(p, "Vlozit");
        EXPECT_TRUE(d->text().startsWith("Smažíme dozlatova.Bramboráky"));
        // Two undo steps: the first takes back the paste at the start, the second the cut, after
        // which the text equals the one saved before cutting.
        click(p, "Zpet");
        EXPECT_TRUE(d->text().startsWith("Bramboráky"));
        click(p, "Zpet");
        EXPECT_EQ(s(d->text()), s(full));
        button(p, "FBClose")->click();
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
}

TEST_F(FPrintTest, ClearEmptiesTheCopyAndTheDocument)
{
    VybraneID() = "A1,B2";
    Okna::otevrit("TiskReceptu");
    const auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        button(p, "FBVymazat")->click();
        EXPECT_TRUE(p->FText()->isEmpty());
        // Clearing reaches the main document at once, while the window is still open, unlike
        // edits, which wait for the window to close. The queue is emptied with it; an ID left
        // there would make the recipe be skipped when queued again.
        EXPECT_TRUE(w->FReceptPrint()->isEmpty());
        EXPECT_EQ(TiskFrontaID(), "");
        EXPECT_EQ(w->indicatorIcon(2), "TiskN");
        p->menuAction("MZavrit")->trigger();
    });
    Okna::otevrit("FPrint");
    ASSERT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_TRUE(w->FReceptPrint()->isEmpty());
}

TEST_F(FPrintTest, WithoutAPrinterTheMessageShowsAndAPdfIsWritten)
{
    VybraneID() = "A1,B2";
    Okna::otevrit("TiskReceptu");
    const QString pdf = pdfPath("recepty.pdf");
    answerPrintDialog(pdf);
    const auto outcome = WhenModalShown("FPrint", [&](QWidget* window) {
        auto* p = static_cast<FPrint*>(window);
        // The menu's print command is the print button's; every menu item has a letter of its own.
        EXPECT_EQ(p->menuAction("MTisk")->text(), TextLokalizace("91425") + "...");
        EXPECT_EQ(ChybyAkceleratoru(p->findChild<QMenuBar*>("SmartMenuXP")), QStringList());
        EXPECT_EQ(NeotevreneAltem(p->findChild<QMenuBar*>("SmartMenuXP"), p->findChild<QWidget*>("FText")), QStringList());
        p->menuAction("MTisk")->trigger();
        button(p, "FBClose")->click();
    });
    w->runMenuCommand("MTisk");
    ASSERT_TRUE(outcome->ran);
    // Once in the run (the menu's command came first, the window's print button said nothing):
    // no printer, so a PDF file in the documents folder; then which file was written.
    ASSERT_EQ(Dialogs::messages().size(), 2);
    const Dialogs::Shown before = Dialogs::messages()[0];
    EXPECT_EQ(before.text,
              TextLokalizace("11341") + ".\n" + TextLokalizace("UV106").arg(QDir::toNativeSeparators(SlozkaPdf())));
    EXPECT_EQ(before.title, TextLokalizace("CN002"));
    EXPECT_EQ(before.style, Msg::Information);
    const Dialogs::Shown after = Dialogs::messages()[1];
    EXPECT_EQ(after.text, TextLokalizace("UV107").arg(QDir::toNativeSeparators(pdf)));
    EXPECT_EQ(after.title, TextLokalizace("CN002"));
    EXPECT_EQ(after.style, Msg::Information);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_FALSE(m_offeredSelection);
    // The page count offered in the print dialog has to agree with the pages poppler counts in the
    // finished file.
    EXPECT_EQ(PdfPages(pdf), m_offeredPages);
    const QString text = Collapsed(PdfText(pdf));
    EXPECT_TRUE(text.startsWith("Bramboráky Kategorie: Předkrmy")) << s(text.left(80));
    // The second recipe's title must follow the first recipe's last instruction. A missing title
    // gives -1 and fails too.
    EXPECT_GT(text.indexOf("Cukrová poleva"), text.indexOf("Smažíme dozlatova."));
}

TEST_F(FPrintTest, ThePrintDialogSpeaksCzech)
{
    RegistraceOkenTisku(); // the real print dialog
    VybraneID() = "A1";
    Okna::otevrit("TiskReceptu");
    QString title;
    QStringList buttons;
    // The print call below blocks in the dialog's own event loop, so the timer is started first
    // and fires inside that loop. It reads the title and the captions and then rejects the dialog,
    // which lets the call return 0.
    QTimer::singleShot(200, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        title = dialog->windowTitle();
        // Hidden and captionless buttons are left out, and the shortcut mark is removed so that a
        // caption such as "&Print" would match the plain word below.
        for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                buttons << b->text().remove('&');
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(TiskDokumentu(*w->FReceptPrint(), false, "Recepty.pdf"), 0); // cancelled
    EXPECT_EQ(title, TextLokalizace("CN002"));
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(buttons.isEmpty());
    for (const char* english : {"Print", "Cancel", "Properties", "Options >>"})
        EXPECT_FALSE(buttons.contains(english)) << english << " in " << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Zrušit")) << buttons.join(", ").toStdString();
}
