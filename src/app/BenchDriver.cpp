#include "app/BenchDriver.h"

#include "core/Categories.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "mainwindow/FMain.h"
#include "mainwindow/RecipeGridModel.h"
#include "recipes/FSearch.h"
#include "recipes/SearchCriteria.h"
#include "toolkit/CheckList.h"
#include "toolkit/RamPruvodce.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {
template <class T = QWidget>
T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A shown top-level window by its object name.
QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void key(QWidget* to, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// Into the box as a user types: everything in it selected, then the text key by key.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    key(box, Qt::Key_A, Qt::ControlModifier);
    key(box, Qt::Key_Backspace);
    for (const QChar c : text)
        key(box, c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
            Qt::NoModifier, QString(c));
}

// The category box of a criteria form ticked for `category` alone (0: unticked).
void chooseCategory(QWidget* form, int category)
{
    auto* onOff = child<QCheckBox>(form, "FCKategorie");
    if (onOff->isChecked() != (category > 0))
        onOff->click();
    if (category <= 0)
        return;
    auto* list = child<CheckList>(form, "FTKategorie");
    for (int i = 0; i < list->count(); ++i)
        list->setChecked(i, false);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == NazvyKategorii(category))
            list->setChecked(i, true);
}

int wizardStep(QWidget* window)
{
    auto* wizard = dynamic_cast<RamPruvodce*>(window);
    return wizard ? wizard->krok() : -1;
}

class Driver : public QObject {
public:
    explicit Driver(int expectedRows) : m_expected(expectedRows) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            answerDialog(static_cast<QWidget*>(watched));
        if (event->type() != QEvent::Paint || !m_waiting || !watched->isWidgetType())
            return false;
        FMain* main = FMain::exists() ? FMain::instance() : nullptr;
        if (!main)
            return false;
        QWidget* target = m_answerOn ? m_answerOn.data() : main->gridView()->viewport();
        if (watched != target)
            return false;
        if (!m_started && main->grid()->recipeCount() != m_expected)
            return false;
        m_waiting = false;
        // After this event the widget is painted and goes to the screen.
        QTimer::singleShot(0, this, [this] { answered(); });
        return false;
    }

private:
    enum class Step { Next, Retry, Handed };
    using StepFn = std::function<Step()>;

    static void mark(const char* what, long rows)
    {
        std::printf("bench: %s rows=%ld\n", what, rows);
        std::fflush(stdout);
    }

    void answered()
    {
        if (m_answerOn) {
            const long rows = m_answerRows ? m_answerRows() : 0;
            m_answerOn = nullptr;
            m_answerRows = nullptr;
            if (m_afterAnswer)
                std::exchange(m_afterAnswer, nullptr)();
            mark(m_answerWord, rows);
            return;
        }
        const int rows = FMain::instance()->grid()->recipeCount();
        mark(m_started ? "shown" : "painted", rows);
        if (!m_started) {
            m_started = true;
            m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(m_input, &QSocketNotifier::activated, this, [this] { readInput(); });
        }
    }

    // Answers a dialog on the user's paths as the user would.
    void answerDialog(QWidget* w)
    {
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            if (m_file.isEmpty())
                return;
            const QString path = m_file;
            m_file.clear();
            QPointer<QFileDialog> d(files);
            QTimer::singleShot(0, this, [d, path] {
                if (!d)
                    return;
                d->selectFile(path);
                static_cast<QDialog*>(d.data())->accept(); // as the dialog's Open or Save button
                mark("chosen", 0);
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (!m_answerMessages)
                return;
            if (m_markMessage) {
                mark(m_markMessage, m_markMessageRows);
                m_markMessage = nullptr;
            }
            QPointer<QMessageBox> b(box);
            QTimer::singleShot(0, this, [b] {
                if (!b)
                    return;
                for (QAbstractButton* button : b->buttons()) {
                    const QMessageBox::ButtonRole role = b->buttonRole(button);
                    if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
                        button->click();
                        return;
                    }
                }
                b->accept();
            });
        } else if (w->objectName() == QLatin1String("FZnakovaSada") && m_answerMessages) {
            // The export's character set: the one offered.
            QPointer<QWidget> d(w);
            QTimer::singleShot(0, this, [d] {
                if (auto* buttons = d ? d->findChild<QDialogButtonBox*>() : nullptr)
                    buttons->button(QDialogButtonBox::Ok)->click();
            });
        }
    }

    void readInput()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            m_input->setEnabled(false);
            QApplication::exit(0);
            return;
        }
        m_buffer.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = m_buffer.find('\n')) != std::string::npos) {
            const QString line = QString::fromUtf8(m_buffer.data(), static_cast<qsizetype>(end));
            m_buffer.erase(0, end + 1);
            run(line.split(QLatin1Char('\t')));
        }
    }

    void run(const QStringList& fields)
    {
        FMain* main = FMain::instance();
        const QString command = fields.value(0);
        if (command == QLatin1String("quit")) {
            QApplication::exit(0);
            return;
        }
        if (command == QLatin1String("toolbar")) {
            toolbar(fields);
            return;
        }
        if (command == QLatin1String("planner")) {
            planner(fields);
            return;
        }
        if (command == QLatin1String("import")) {
            import(fields.value(1));
            return;
        }
        if (command == QLatin1String("export")) {
            exportAll(fields.value(1), fields.value(2).toInt());
            return;
        }
        m_waiting = true;
        if (command == QLatin1String("search")) {
            KriteriaHledani k;
            k.nazev = fields.value(1);
            k.suroviny = fields.value(2);
            k.zakazaneSuroviny = fields.value(3);
            bool ok = false;
            const int category = fields.value(4).toInt(&ok);
            if (ok) {
                k.kategorieZapnuto = true;
                k.kategorie << NazvyKategorii(category);
            }
            main->NacteniReceptuDoGridu(SearchTreeOf(k), RazeniSloupec());
        } else if (command == QLatin1String("find")) {
            find(fields);
        } else if (command == QLatin1String("sort")) {
            const int column = main->grid()->columnOfKey(fields.value(1));
            if (column > 0)
                emit main->gridView()->horizontalHeader()->sectionClicked(column - 1);
        }
        main->gridView()->viewport()->update();
    }

    // The search window as the user fills it: name, ingredients, forbidden ingredients and one
    // category, the rest (time and date ranges) as the window holds them; then its Find button,
    // which lists the recipes and stores the last search.
    void find(const QStringList& fields)
    {
        FSearch* s = FSearch::instance();
        s->findChild<QLineEdit*>(QStringLiteral("FTNazev"))->setText(fields.value(1));
        s->findChild<QLineEdit*>(QStringLiteral("FTSuroviny"))->setText(fields.value(2));
        s->findChild<QLineEdit*>(QStringLiteral("FTZSuroviny"))->setText(fields.value(3));
        bool ok = false;
        const int category = fields.value(4).toInt(&ok);
        auto* onOff = s->findChild<QCheckBox*>(QStringLiteral("FCKategorie"));
        if (onOff->isChecked() != ok)
            onOff->click();
        if (ok) {
            auto* list = s->findChild<CheckList*>(QStringLiteral("FTKategorie"));
            list->setChecked(0, true); // the heading ticks every category, and clears them
            list->setChecked(0, false);
            list->setChecked(static_cast<int>(list->texts().indexOf(NazvyKategorii(category))), true);
        }
        s->findChild<QAbstractButton*>(QStringLiteral("FBOK"))->click();
    }

    // ---- the steps of a user's path, each run once the one before it has returned ----

    void steps(std::deque<StepFn> list)
    {
        m_steps = std::move(list);
        QTimer::singleShot(0, this, [this] { nextStep(); });
    }

    void nextStep()
    {
        if (m_steps.empty())
            return;
        // A copy: a step may take itself off the list while it runs.
        const StepFn step = m_steps.front();
        const Step s = step();
        if (s == Step::Retry) {
            QTimer::singleShot(2, this, [this] { nextStep(); });
            return;
        }
        if (s == Step::Next) {
            m_steps.pop_front();
            QTimer::singleShot(0, this, [this] { nextStep(); });
        }
    }

    // A step that opens a modal window: the steps after it run inside the window's event loop.
    StepFn opening(std::function<void()> open)
    {
        return [this, open] {
            // A window of the previous command may still be ending its modal loop.
            if (m_modal > 0)
                return Step::Retry;
            m_steps.pop_front();
            QTimer::singleShot(0, this, [this] { nextStep(); });
            ++m_modal;
            open();
            --m_modal;
            return Step::Handed;
        };
    }

    static StepFn shown(const char* window, int step = -1)
    {
        return [window, step] {
            QWidget* w = shownWindow(window);
            return w && (step < 0 || wizardStep(w) == step) ? Step::Next : Step::Retry;
        };
    }

    static void click(const char* window, const char* button)
    {
        if (auto* b = child<QAbstractButton>(shownWindow(window), button))
            b->click();
    }

    void clickToolbar(const char* command)
    {
        FMain* main = FMain::instance();
        if (auto* b = qobject_cast<QAbstractButton*>(
                main->toolbar()->widgetForAction(main->menuAction(QLatin1String(command)))))
            b->click();
    }

    // The toolbar's Find button, the words typed into the window it opens, then Enter.
    void toolbar(const QStringList& fields)
    {
        steps({opening([this] { clickToolbar("SmartButNajit"); }), shown("FSearch"), [this, fields] {
                   QWidget* s = shownWindow("FSearch");
                   bool ok = false;
                   const int category = fields.value(4).toInt(&ok);
                   chooseCategory(s, ok ? category : 0);
                   type(child<QLineEdit>(s, "FTZSuroviny"), fields.value(3));
                   type(child<QLineEdit>(s, "FTSuroviny"), fields.value(2));
                   QLineEdit* name = child<QLineEdit>(s, "FTNazev");
                   type(name, fields.value(1));
                   mark("typed", 0);
                   m_waiting = true;
                   key(name, Qt::Key_Return);
                   FMain::instance()->gridView()->viewport()->update();
                   return Step::Next;
               }});
    }

    // The planner from the toolbar: the starter, the soup and the dessert set to none, the main
    // course found by the restrictions typed into its form; Next twice, until its list is painted.
    void planner(const QStringList& fields)
    {
        std::deque<StepFn> list{opening([this] { clickToolbar("SmartButMenu"); }), shown("FMenu", 0)};
        for (int course = 0; course < 2; ++course)
            list.push_back([course] {
                QWidget* w = shownWindow("FMenu");
                if (wizardStep(w) != course)
                    return Step::Retry;
                child<QAbstractButton>(w, "FZadne")->click();
                click("FMenu", "FBDalsi");
                return Step::Next;
            });
        list.push_back(shown("FMenu", 2));
        list.push_back([this, fields] {
            QWidget* w = shownWindow("FMenu");
            child<QAbstractButton>(w, "FDleOmezeni")->click();
            bool ok = false;
            const int category = fields.value(3).toInt(&ok);
            chooseCategory(w, ok ? category : 0);
            type(child<QLineEdit>(w, "FTSuroviny"), fields.value(1));
            type(child<QLineEdit>(w, "FTZSuroviny"), fields.value(2));
            mark("typed", 0);
            click("FMenu", "FBDalsi");
            // The dessert: none, and Next makes the proposal.
            child<QAbstractButton>(w, "FZadne")->click();
            auto* candidates = child<QComboBox>(w, "FSHlavni");
            auto* showButton = child<QAbstractButton>(w, "Command2");
            m_answerOn = candidates;
            m_answerWord = "listed";
            m_answerRows = [candidates, showButton]() -> long {
                return candidates && showButton && showButton->isEnabled() ? candidates->count() : 0;
            };
            // Closed once its list has been answered, for the next command to open it afresh.
            m_afterAnswer = [] { click("FMenu", "FBClose"); };
            m_waiting = true;
            click("FMenu", "FBDalsi");
            candidates->update();
            return Step::Next;
        });
        steps(std::move(list));
    }

    // File > Import: MealMaster chosen, the file through the file dialog, Next to read it,
    // Next past the categories to save, then Close; the grid lists the new recipes.
    void import(const QString& file)
    {
        m_answerMessages = true;
        steps({opening([] { FMain::instance()->menuAction(QStringLiteral("MImport10"))->trigger(); }), shown("FImport", 0),
               [file, this] {
                   QWidget* w = shownWindow("FImport");
                   child<QAbstractButton>(w, "FOT_MMF")->click();
                   click("FImport", "FBDalsi");
                   m_file = file;
                   click("FImport", "FBCesta");
                   return Step::Next;
               },
               [] {
                   click("FImport", "FBDalsi"); // reads the file, then shows its categories
                   return Step::Next;
               },
               [] {
                   if (wizardStep(shownWindow("FImport")) != 5)
                       return Step::Retry;
                   mark("read", 0);
                   // Every category of the file into one: the first of the list.
                   QWidget* w = shownWindow("FImport");
                   if (auto* all = child<QCheckBox>(w, "FCVse"); !all->isChecked())
                       all->click();
                   auto* list = child<QComboBox>(w, "FTVseKategorie");
                   for (int i = 0; i < list->count(); ++i) {
                       const QString text = list->itemText(i);
                       if (!text.isEmpty() && !text.startsWith(QLatin1Char('='))
                           && (list->model()->flags(list->model()->index(i, 0)) & Qt::ItemIsEnabled)) {
                           list->setCurrentIndex(i);
                           emit list->activated(i);
                           break;
                       }
                   }
                   click("FImport", "FBDalsi"); // saves
                   return Step::Next;
               },
               [this] {
                   mark("imported", FMain::instance()->grid()->recipeCount());
                   m_answerMessages = false;
                   m_waiting = true;
                   click("FImport", "FBClose");
                   FMain::instance()->gridView()->viewport()->update();
                   return Step::Next;
               }});
    }

    // The first `count` listed recipes marked (0: all), then File > Export > MealMaster; its
    // character set and file dialogs answered, its closing message marks the end.
    void exportAll(const QString& file, int count)
    {
        FMain* main = FMain::instance();
        if (count <= 0 || count >= main->grid()->recipeCount())
            main->OznacitVse();
        else
            for (int row = 1; row <= count; ++row)
                main->OznacitRadek(row);
        m_answerMessages = true;
        m_file = file;
        m_markMessage = "exported";
        m_markMessageRows = main->pocetOznacenych();
        main->menuAction(QStringLiteral("MExport17"))->trigger();
        m_answerMessages = false;
        m_waiting = true;
        main->OdznacitVse();
        main->gridView()->viewport()->update();
    }

    int m_expected;
    bool m_waiting = true;
    bool m_started = false;
    QSocketNotifier* m_input = nullptr;
    std::string m_buffer;
    // The widget whose next paint answers a command (none: the grid's), its word and count.
    QPointer<QWidget> m_answerOn;
    const char* m_answerWord = "shown";
    std::function<long()> m_answerRows;
    std::function<void()> m_afterAnswer;
    std::deque<StepFn> m_steps;
    int m_modal = 0;
    // The answers of the dialogs on the way.
    QString m_file;
    bool m_answerMessages = false;
    const char* m_markMessage = nullptr;
    long m_markMessageRows = 0;
};
}

void InstallBenchDriver()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("MORVELINA_BENCH_DRIVER", &ok);
    if (!ok)
        return;
    qApp->installEventFilter(new Driver(rows));
}
