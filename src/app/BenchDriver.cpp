#include "app/BenchDriver.h"

#include "core/Categories.h"
#include "core/Settings.h"
#include "mainwindow/FMain.h"
#include "mainwindow/RecipeGridModel.h"
#include "recipes/FSearch.h"
#include "recipes/SearchCriteria.h"
#include "toolkit/CheckList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
class Driver : public QObject {
public:
    explicit Driver(int expectedRows) : m_expected(expectedRows) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_waiting || !watched->isWidgetType())
            return false;
        FMain* main = FMain::exists() ? FMain::instance() : nullptr;
        if (!main || watched != main->gridView()->viewport())
            return false;
        if (!m_started && main->grid()->recipeCount() != m_expected)
            return false;
        m_waiting = false;
        // After this event the grid is painted and goes to the screen.
        QTimer::singleShot(0, this, [this] { answered(); });
        return false;
    }

private:
    void answered()
    {
        const int rows = FMain::instance()->grid()->recipeCount();
        std::printf("bench: %s rows=%d\n", m_started ? "shown" : "painted", rows);
        std::fflush(stdout);
        if (!m_started) {
            m_started = true;
            m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(m_input, &QSocketNotifier::activated, this, [this] { readInput(); });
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

    int m_expected;
    bool m_waiting = true;
    bool m_started = false;
    QSocketNotifier* m_input = nullptr;
    std::string m_buffer;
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
