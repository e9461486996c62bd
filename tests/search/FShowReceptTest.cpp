// The full-screen recipe view and its kitchen timer on the offscreen platform.
#include "SearchFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/ProgramFolder.h"
#include "toolkit/QuorixButton.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/WindowRegistry.h"
#include "recipes/FShowRecept.h"
#include "support/HandTicks.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

// Sets the two texts the tests look for and leaves the rest to the defaults of Zaznam. V01 relies
// on that: its number of servings is not set, and the tests expect the view to show 4.
Zaznam zaznam(const QString& id, const QString& nazev)
{
    Zaznam z;
    z.id = id;
    z.nazev = nazev;
    return z;
}

// Shows the recipe view over five recipes of its own beside those of the fixture, with a timer
// whose seconds the test gives by hand. The path is short: show() stores the ID, the view loads
// that recipe, and the tests read its text box, tabs and labels. For the timer they fill the three
// time boxes, trigger the "Minutky" action and call ticks->tick(), so no test waits for real
// seconds.
class FShowReceptTest : public SearchWindowFixture {
protected:
    void SetUp() override
    {
        // The base comes first, as the recipes below are inserted into the database it prepares.
        SearchWindowFixture::SetUp();
        const QString crlf = "\r\n";
        Zaznam v01 = zaznam("V01", "Těsto na lívance");
        // The lines cover the cases of scaling: a plain amount, a list of numbers that is no
        // single amount, a line without a number and one with quotes, which also have to get
        // through the SQL text.
        v01.suroviny = "500 g mouky" + crlf + "1 vejce" + crlf + "1,2,3 vejce" + crlf + "sůl" + crlf + "2 dl 'mléka'";
        v01.postup = "Vše smícháme." + crlf + "Pečeme na pánvi.";
        Zaznam v02 = zaznam("V02", "Vejce pro tři");
        v02.pocetOsob = "3";
        v02.suroviny = "1 vejce";
        Zaznam v03 = zaznam("V03", "Pevná dávka");
        v03.pocetOsob = "0";
        // V03 is marked as not to be recalculated, while V04 has the same 0 servings without the
        // mark. Comparing the two shows what the mark does.
        v03.neprepocitavat = true;
        v03.suroviny = "500 g mouky";
        Zaznam v04 = zaznam("V04", "Bez počtu porcí");
        v04.pocetOsob = "0";
        v04.suroviny = "500 g mouky";
        Zaznam v05 = zaznam("V05", "Porce neuvedeny");
        v05.pocetOsob = "";
        v05.suroviny = "500 g mouky";
        VlozitRecepty({v01, v02, v03, v04, v05});
        // The view takes its tick source from this factory, so it has to be set before the first
        // view is made. The view becomes the owner of the ticks, and the fixture keeps a plain
        // pointer taken before the handover.
        FShowRecept::setTickSourceFactory([this] {
            auto t = std::make_unique<HandTicks>();
            ticks = t.get();
            return t;
        });
    }
    void TearDown() override
    {
        // The ticks are not owned here, so the pointer is just dropped before the base takes the
        // windows down.
        ticks = nullptr;
        SearchWindowFixture::TearDown();
    }

    // Shows the view for `id` as the main window does (without a modal loop).
    FShowRecept* show(const QString& id)
    {
        // The view is not given the ID as an argument; it reads the selected one when shown, so
        // this has to come first.
        VybraneID() = id;
        FShowRecept* v = FShowRecept::instance();
        // show() on a visible widget does nothing in Qt. Hiding it first makes this a new showing,
        // which is what loads the recipe again.
        v->hide();
        v->show();
        QApplication::processEvents();
        return v;
    }
    QPlainTextEdit* text(FShowRecept* v) const { return v->findChild<QPlainTextEdit*>("FText"); }
    QTabBar* tabs(FShowRecept* v) const { return v->findChild<QTabBar*>("FTab"); }
    QLineEdit* box(FShowRecept* v, const char* name) const { return v->findChild<QLineEdit*>(name); }
    QString shown(FShowRecept* v) const
    {
        return box(v, "FTSHodiny")->text() + ":" + box(v, "FTSMinuty")->text() + ":" + box(v, "FTSSekundy")->text();
    }
    // Labels use a decimal comma, while QString::number() writes a point.
    QString servings(double n) const { return TextLokalizace("91428") + ": " + QString::number(n).replace('.', ','); }
    // Other messages may be in the same list, so the alarm's title tells them apart.
    int alarms() const
    {
        int n = 0;
        for (const Dialogs::Shown& m : Dialogs::messages())
            n += m.title == TextLokalizace("PP001") ? 1 : 0;
        return n;
    }
    // Belongs to the view made last and is null until a view has been created.
    HandTicks* ticks = nullptr;
};

TEST_F(FShowReceptTest, ShowsTheRecipeScaledToTheCurrentServings)
{
    // "True" in slot 5 turns on scaling to the current servings, set to 6 on the next line. With
    // "False" the amounts stay as stored.
    Konfigurace(5) = "True";
    PocetPorci() = 6;
    FShowRecept* v = show("V01");
    EXPECT_EQ(v->windowTitle(), TextLokalizace("11325"));
    EXPECT_EQ(v->Label1()->text(), "Těsto na lívance");
    // It ends on the procedure tab.
    EXPECT_EQ(tabs(v)->currentIndex(), 1);
    EXPECT_EQ(tabs(v)->tabText(0), TextLokalizace("91423"));
    EXPECT_EQ(text(v)->toPlainText(), "Vše smícháme.\nPečeme na pánvi.");
    EXPECT_TRUE(v->Label3()->isVisible());
    EXPECT_FALSE(v->Label2()->isVisible());
    // The recipe's own servings come first, the current ones in brackets. This label goes with the
    // procedure tab and Label2 with the ingredients tab, so one of them is visible at a time.
    EXPECT_EQ(v->Label3()->text(), TextLokalizace("91428") + ": 4 (6)");
    tabs(v)->setCurrentIndex(0);
    // The factor is 6 / 4 = 1.5: 500 becomes 750, 1 becomes 1,5 and 2 becomes 3. "1,2,3" is no
    // single amount, so the line is kept and marked with "? ". Salt has no number and stays as it
    // is.
    EXPECT_EQ(text(v)->toPlainText(), "750 g mouky\n1,5 vejce\n? 1,2,3 vejce\nsůl\n3 dl 'mléka'");
    EXPECT_TRUE(v->Label2()->isVisible());
    EXPECT_FALSE(v->Label3()->isVisible());
    EXPECT_EQ(v->Label2()->text(), servings(6));
    // The kept text still has its CR LF line ends; the text box turns them into plain line feeds.
    EXPECT_EQ(TextyReceptu()[1], "Vše smícháme.\r\nPečeme na pánvi.");
}

TEST_F(FShowReceptTest, ServingsTable)
{
    // Current servings equal to the recipe's own leave the text alone. V03 shows 4 and keeps its
    // amounts in either mode. For V04 and V05, with 0 or no servings, scaling counts from 4, so
    // 500 * 6 / 4 gives 750. With 0 current servings V01 comes out at a quarter, 500 to 125 and 2
    // to 0,5, without the "? " mark.
    struct Case {
        const char* slot5;
        int servings;
        const char* id;
        const char* ingredients;
        const char* label2;
        const char* label3;
    } cases[] = {
        {"True", 3, "V02", "1 vejce", "3", "3 (3)"},
        {"True", 6, "V03", "500 g mouky", "4", "4"},
        {"False", 6, "V04", "500 g mouky", "0", "0"},
        {"False", 6, "V03", "500 g mouky", "4", "4"},
        {"False", 6, "V01", "500 g mouky\n1 vejce\n1,2,3 vejce\nsůl\n2 dl 'mléka'", "4", "4"},
        {"True", 0, "V01", "125 g mouky\n0,25 vejce\n1,2,3 vejce\nsůl\n0,5 dl 'mléka'", "0", "4 (0)"},
        {"True", 6, "V04", "750 g mouky", "6", "4 (6)"},
        {"True", 6, "V05", "750 g mouky", "6", "4 (6)"},
    };
    for (const Case& c : cases) {
        Konfigurace(5) = c.slot5;
        PocetPorci() = c.servings;
        FShowRecept* v = show(c.id);
        const QString what = QString("%1 %2 %3").arg(c.slot5).arg(c.servings).arg(c.id);
        // A showing ends on the procedure tab, so the ingredients have to be chosen again in each
        // round.
        tabs(v)->setCurrentIndex(0);
        EXPECT_EQ(text(v)->toPlainText(), c.ingredients) << what.toStdString();
        EXPECT_EQ(v->Label2()->text(), TextLokalizace("91428") + ": " + c.label2) << what.toStdString();
        EXPECT_EQ(v->Label3()->text(), TextLokalizace("91428") + ": " + c.label3) << what.toStdString();
    }
}

TEST_F(FShowReceptTest, EveryShowingReloadsButAMissingRecipeLeavesThePreviousOne)
{
    Konfigurace(5) = "False";
    FShowRecept* v = show("S01");
    tabs(v)->setCurrentIndex(0);
    // Changes the recipe behind the view's back, so the new text can appear only if the second
    // showing reads the database again.
    ExecOrFail("UPDATE Recepty SET Postup = 'Nový postup.' WHERE ID = 'S01'");
    show("S01");
    EXPECT_EQ(tabs(v)->currentIndex(), 1);
    EXPECT_EQ(text(v)->toPlainText(), "Nový postup.");
    // No recipe has this ID. The view keeps the name and text it had and gives no message.
    show("NENI");
    EXPECT_EQ(v->Label1()->text(), "Bramborová polévka");
    EXPECT_EQ(text(v)->toPlainText(), "Nový postup.");
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(FShowReceptTest, UnitConverterGetsTheSelectionAndTheViewStaysAsItWas)
{
    Konfigurace(5) = "False";
    QString handed = "-";
    bool converterOpen = false;
    FShowRecept* v = show("V01");
    auto* unit = v->findChild<QuorixButton*>("FBJednotky");
    EXPECT_FALSE(unit->isEnabled()); // no converter yet
    Okna::registrovat("FJednotky", [&](const QString& selected) {
        handed = selected;
        // Read while the converter is being called, to show that the flag is set for the duration
        // of the call; the check after the click shows it cleared again.
        converterOpen = FShowRecept::instance()->InFormular;
    });
    // The button's state is settled on showing, so a converter registered meanwhile is noticed
    // with the next one.
    v = show("V01");
    EXPECT_TRUE(unit->isEnabled());
    EXPECT_TRUE(unit->isVisible());
    tabs(v)->setCurrentIndex(0);
    QTextCursor cursor = text(v)->textCursor();
    cursor.setPosition(0);
    // Positions 0 to 5 cover "500 g", the text that has to be handed over.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    text(v)->setTextCursor(cursor);
    // Makes a reload visible: had the return from the converter loaded the recipe again, the text
    // would be "jiné" and the tab the procedure.
    ExecOrFail("UPDATE Recepty SET Suroviny = 'jiné' WHERE ID = 'V01'");
    unit->click();
    EXPECT_EQ(handed, "500 g");
    EXPECT_TRUE(converterOpen);
    EXPECT_FALSE(v->InFormular);
    // Back from the converter: the same tab and text, nothing reloaded.
    EXPECT_EQ(tabs(v)->currentIndex(), 0);
    EXPECT_TRUE(text(v)->toPlainText().startsWith("500 g mouky"));
    // Nothing selected hands over an empty text.
    cursor.clearSelection();
    text(v)->setTextCursor(cursor);
    unit->click();
    EXPECT_EQ(handed, "");
    // Any other showing reloads.
    show("V01");
    EXPECT_EQ(tabs(v)->currentIndex(), 1);
    tabs(v)->setCurrentIndex(0);
    EXPECT_EQ(text(v)->toPlainText(), "jiné");
}

TEST_F(FShowReceptTest, FontZoomLimitsAndTheStoredSize)
{
    // Without a stored size the text is a zoom step larger than the program's font.
    FShowRecept* v = show("S01");
    EXPECT_DOUBLE_EQ(v->velikostPisma(), QFontInfo(QApplication::font()).pointSizeF() + 2);
    // The size is read when the window is created, so the old one has to go before a new stored
    // value can take effect.
    FShowRecept::unload();
    ExecOrFail("UPDATE Nastaveni SET ValueN = '8,25' WHERE NameN = 'VelikostFontuShow'");
    v = show("S01");
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 8.25);
    v->Oddalit();
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 6.25);
    // A step is 2 points. From 6,25 the next would be 4,25, which is refused, and the size stays
    // put.
    v->Oddalit();
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 6.25);
    // Seventeen of the thirty steps take effect, from 6,25 to 40,25. A step is allowed while the
    // size is below 40, so the last one may go beyond it.
    for (int i = 0; i < 30; ++i)
        v->findChild<QAction*>("Priblizit")->trigger();
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 40.25); // 38,25 was below 40
    v->findChild<QAction*>("Oddalit")->trigger();
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 38.25);
    EXPECT_DOUBLE_EQ(text(v)->font().pointSizeF(), 38.25);
    // Unloading stores the size; the next window starts with it.
    FShowRecept::unload();
    // Stored with a decimal comma, the form in which it was read above.
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT ValueN FROM Nastaveni WHERE NameN = 'VelikostFontuShow'")), "38,25");
    v = show("S01");
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 38.25);
    FShowRecept::unload();
    // A word, an empty text and a zero are no usable size, and the view falls back to its default.
    for (const char* stored : {"False", "", "velké", "0"}) {
        ExecOrFail("UPDATE Nastaveni SET ValueN = " + HodnotaSQL(QString(stored)) + " WHERE NameN = 'VelikostFontuShow'");
        v = show("S01");
        EXPECT_DOUBLE_EQ(v->velikostPisma(), FShowRecept::vychoziVelikost()) << stored;
        FShowRecept::unload();
    }
    ExecOrFail("UPDATE Nastaveni SET ValueN = '14' WHERE NameN = 'VelikostFontuShow'");
    v = show("S01");
    EXPECT_DOUBLE_EQ(v->velikostPisma(), 14.0);
    // The main window's shutdown unloads the view too.
    v->Priblizit();
    // Closing all windows has to unload the view as FShowRecept::unload() does, or the step from
    // 14 to 16 would be lost.
    Okna::zavritVse({});
    EXPECT_FALSE(FShowRecept::exists());
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT ValueN FROM Nastaveni WHERE NameN = 'VelikostFontuShow'")), "16");
}

TEST_F(FShowReceptTest, TimerCountsDownWithTheInjectedClockAndAlarmsOnce)
{
    FShowRecept* v = show("S01");
    ASSERT_NE(ticks, nullptr);
    box(v, "FTSSekundy")->setText("03");
    QAction* button = v->findChild<QAction*>("Minutky");
    button->trigger();
    EXPECT_TRUE(v->minutky().bezi());
    EXPECT_TRUE(button->isChecked());
    QStringList seen;
    // Three ticks use up the three seconds, and reaching 00:00:00 does not ring yet. The alarm
    // comes with the fourth tick, which finds nothing left to take away.
    for (int i = 0; i < 3; ++i) {
        ticks->tick();
        seen << shown(v);
    }
    EXPECT_EQ(seen, QStringList({"00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(alarms(), 0);
    ticks->tick();
    ASSERT_EQ(alarms(), 1);
    const Dialogs::Shown m = Dialogs::messages().last();
    EXPECT_EQ(m.text, TextLokalizace("PP002") + "!");
    EXPECT_EQ(m.style, Msg::OkOnly | Msg::Information);
    EXPECT_FALSE(v->minutky().bezi());
    EXPECT_FALSE(button->isChecked());
    // The alarm has stopped the timer, so further ticks must not bring a second message.
    ticks->tick();
    ticks->tick();
    EXPECT_EQ(alarms(), 1);
    // The alarm plays the wave file beside the program.
    EXPECT_EQ(v->zvuk()->source(), QUrl::fromLocalFile(ProgramPath("minutky.wav")));
}

TEST_F(FShowReceptTest, TimerButtonWaitsForATimeAndNeverRingsAtOnce)
{
    FShowRecept* v = show("S01");
    QAction* button = v->findChild<QAction*>("Minutky");
    ASSERT_EQ(shown(v), "00:00:00");
    EXPECT_FALSE(button->isEnabled());
    // Triggering a disabled action has no effect in Qt, so the timer does not start and the tick
    // that follows finds nothing to count.
    button->trigger();
    ticks->tick();
    EXPECT_FALSE(v->minutky().bezi());
    EXPECT_EQ(alarms(), 0);
    // A time makes it usable; clearing the time again makes it wait.
    box(v, "FTSMinuty")->setText("5");
    EXPECT_TRUE(button->isEnabled());
    box(v, "FTSMinuty")->setText("");
    EXPECT_FALSE(button->isEnabled());
    // Running, it stays usable down to the alarm, after which it waits again.
    box(v, "FTSSekundy")->setText("01");
    button->trigger();
    ticks->tick();
    EXPECT_EQ(shown(v), "00:00:00");
    // The time is used up but the timer is still running, so the button must stay usable for
    // stopping it. It is the tick after this one that rings and disables it.
    EXPECT_TRUE(button->isEnabled());
    ticks->tick();
    EXPECT_EQ(alarms(), 1);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(FShowReceptTest, TimerButtonPausesAndTheCountdownRunsOnWhileHidden)
{
    FShowRecept* v = show("S01");
    box(v, "FTSHodiny")->setText("01");
    QAction* button = v->findChild<QAction*>("Minutky");
    button->trigger();
    // One second off a full hour borrows through both lower boxes: 01:00:00 becomes 00:59:59.
    ticks->tick();
    EXPECT_EQ(shown(v), "00:59:59");
    // The same action pauses a running timer, so the next tick changes nothing; triggering it once
    // more goes on from 00:59:59.
    button->trigger();
    ticks->tick();
    EXPECT_EQ(shown(v), "00:59:59");
    button->trigger();
    v->findChild<QuorixButton*>("FBClose")->click();
    EXPECT_FALSE(v->isVisible());
    ticks->tick();
    EXPECT_EQ(shown(v), "00:59:58");
    // The countdown works on what the boxes hold, so clearing them while it runs leaves no time
    // and the next tick rings, even with the view hidden.
    box(v, "FTSMinuty")->setText("00");
    box(v, "FTSSekundy")->setText("00");
    ticks->tick();
    EXPECT_EQ(alarms(), 1);
    // Shown again: the boxes and the stopped timer are as they were.
    v = show("S01");
    EXPECT_EQ(shown(v), "00:00:00");
    EXPECT_FALSE(v->minutky().bezi());
}

TEST_F(FShowReceptTest, MinutesAndSecondsGetTheirLeadingZeroOnLeaving)
{
    FShowRecept* v = show("S01");
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    // Hours stay as typed, minutes and seconds are filled up to two digits, and an empty box stays
    // empty and does not become "00".
    struct Case {
        const char* name;
        const char* typed;
        const char* after;
    } cases[] = {{"FTSHodiny", "7", "7"}, {"FTSMinuty", "7", "07"}, {"FTSSekundy", "5", "05"}, {"FTSMinuty", "", ""}};
    for (const Case& c : cases) {
        QLineEdit* b = box(v, c.name);
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        NapsatText(b, c.typed);
        NapsatText(b, "x"); // no letters
        // Leaving the box is what adds the zero, so the focus goes to the recipe text before the
        // box is read.
        text(v)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(b->text(), c.after) << c.name;
    }
    // The hours box gets its zero at the next tick.
    box(v, "FTSMinuty")->setText("00");
    box(v, "FTSSekundy")->setText("00");
    v->findChild<QAction*>("Minutky")->trigger();
    ticks->tick();
    EXPECT_EQ(shown(v), "06:59:59");
}

TEST_F(FShowReceptTest, MissingSoundStillGivesTheMessage)
{
    // Removed before the view is made, so the view finds no file. The result is an empty source,
    // with the message and the stop of the timer as usual.
    ASSERT_TRUE(QFile::remove(ProgramPath("minutky.wav")));
    FShowRecept* v = show("S01");
    box(v, "FTSSekundy")->setText("01");
    v->findChild<QAction*>("Minutky")->trigger();
    ticks->tick();
    ticks->tick();
    EXPECT_EQ(alarms(), 1);
    EXPECT_TRUE(v->zvuk()->source().isEmpty());
    EXPECT_FALSE(v->minutky().bezi());
}

TEST_F(FShowReceptTest, StagedAlarmIsAShortWave)
{
    QFile f(ProgramPath("minutky.wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The plain header of a WAVE file is 44 bytes long when the "data" chunk directly follows "fmt
    // ", which the three text checks confirm.
    const QByteArray head = f.read(44);
    EXPECT_EQ(head.left(4), "RIFF");
    EXPECT_EQ(head.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(head.mid(36, 4), "data");
    // The sample rate is stored from byte 24 with the lowest byte first. The casts keep bytes
    // above 127 from turning negative.
    const int rate = static_cast<unsigned char>(head[24]) | static_cast<unsigned char>(head[25]) << 8;
    // Counts two bytes for one sample of a single channel. The division rounds down, so the frame
    // count further on may lie anywhere from seconds * rate up to just below the next full second.
    const qint64 seconds = (f.size() - 44) / (rate * 2);
    EXPECT_GE(seconds, 1);
    EXPECT_LE(seconds, 4);
    // It loads as a sound effect; where that cannot be for want of an audio output (Qt 6.8's media
    // backend refuses then, Qt 6.4's does not), it decodes as a sound of that length.
    QSoundEffect sound;
    sound.setSource(QUrl::fromLocalFile(ProgramPath("minutky.wav")));
    // The effect loads in the background, so its status means nothing until it has left both Null
    // and Loading.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return sound.status() != QSoundEffect::Loading && sound.status() != QSoundEffect::Null; },
                        5000));
    // With an audio output present, or once the effect is ready, the first way decides the test.
    // Decoding is tried only where neither holds.
    if (sound.status() == QSoundEffect::Ready || !QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(sound.status(), QSoundEffect::Ready);
        return;
    }
    QAudioDecoder decoder;
    qint64 frames = 0;
    bool finished = false;
    bool failed = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] { frames += decoder.read().frameCount(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { finished = true; });
    // error is both a getter and a signal of QAudioDecoder, so the signal has to be picked by its
    // argument type.
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { failed = true; });
    decoder.setSource(QUrl::fromLocalFile(ProgramPath("minutky.wav")));
    decoder.start();
    // Waits for either outcome, so a decoder that reports an error ends the wait at once and not
    // after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished || failed; }, 10000));
    EXPECT_FALSE(failed) << decoder.errorString().toStdString();
    EXPECT_GE(frames, seconds * rate);
    EXPECT_LT(frames, (seconds + 1) * rate);
}

TEST_F(FShowReceptTest, ThroughTheMainWindow)
{
    Konfigurace(5) = "True";
    PocetPorci() = 2;
    w->KlikUzlu(1);
    int row = 0;
    // Grid rows count from 1, and column 2 holds the recipe ID. The row is searched for because
    // its place depends on how the list is sorted; 0 means not found.
    for (int r = 1; r <= w->grid()->rows(); ++r)
        if (w->grid()->text(r, 2) == "V01")
            row = r;
    ASSERT_GT(row, 0);
    w->selectRow(row);
    QString label, title;
    // Queued before the view is opened, since ZobrazeniShowRecept() blocks until it is closed. The
    // labels are copied out here, and the click on FBClose ends the modal loop.
    QTimer::singleShot(0, [&] {
        FShowRecept* v = FShowRecept::instance();
        label = v->Label2()->text();
        title = v->Label1()->text();
        EXPECT_TRUE(v->isModal());
        EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
        v->findChild<QuorixButton*>("FBClose")->click();
    });
    w->ZobrazeniShowRecept();
    EXPECT_EQ(title, "Těsto na lívance");
    EXPECT_EQ(label, servings(2));
    EXPECT_EQ(VybraneID(), "V01");
    EXPECT_TRUE(FShowRecept::exists());
}

TEST_F(FShowReceptTest, NeverSmallerThanItsLayoutAllows)
{
    FShowRecept* v = show("S01");
    // The size asked for next applies to a normal window, not to a maximised one.
    v->showNormal();
    v->resize(100, 80);
    QApplication::processEvents();
    // The 100 by 80 asked for is far below what the layout needs, so the window must stop at its
    // minimum size.
    EXPECT_GE(v->width(), 400);
    EXPECT_GE(v->height(), 333);
    // The unit button stays over the text's top-right corner.
    auto* unit = v->findChild<QuorixButton*>("FBJednotky");
    // The button is a child of the text box, so its position is in the same coordinates as the
    // box's own rectangle and can be compared with it directly.
    EXPECT_EQ(unit->parentWidget(), text(v));
    EXPECT_GT(unit->x(), text(v)->width() / 2);
    EXPECT_TRUE(text(v)->rect().contains(unit->geometry()));
}
