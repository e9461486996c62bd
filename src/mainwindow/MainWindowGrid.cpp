// The main window's recipe list (FMain): filling and sorting it, its keys, refreshing a row.
#include "mainwindow/FMain.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "mainwindow/EmptyListNote.h"
#include "mainwindow/PrijemSouboru.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/LayoutStore.h"
#include "mainwindow/PaneKeys.h"
#include "printing/RichDocument.h"
#include "mainwindow/SlidingPanels.h"
#include "toolkit/TableView.h"

#include <QKeyEvent>
#include <QLineEdit>

// ---- grid ----

void FMain::setupGrid()
{
    QStringList headers = {QStringLiteral("ID"), QStringLiteral("Vyber")};
    const QString keys[10] = {TextLokalizace(QStringLiteral("91402")), TextLokalizace(QStringLiteral("91401")),
                              TextLokalizace(QStringLiteral("91415")), TextLokalizace(QStringLiteral("91405")),
                              TextLokalizace(QStringLiteral("91408")), TextLokalizace(QStringLiteral("91409")),
                              TextLokalizace(QStringLiteral("91439")), TextLokalizace(QStringLiteral("91435")),
                              TextLokalizace(QStringLiteral("91410")), TextLokalizace(QStringLiteral("91450"))};
    for (const QString& k : keys)
        headers << k;
    headers << TextLokalizace(QStringLiteral("NV032"));
    m_model->setHeaderTexts(headers);
    m_gridView->setColumnHidden(0, true);
    m_gridView->setColumnHidden(1, true);
    m_columns->apply(LayoutStore::columnWidths());
    m_columns->setEnergyShown(NacteniPriznaku(Setting::SloupecEnergie));
    m_model->setPlaceholderRows(2);
    // A stored sort column counts only when it is one of the data columns and ASC/DESC.
    if (m_model->columnOfKey(RazeniSloupec()) < 3)
        RazeniSloupec() = QStringLiteral("Nazev");
    if (RazeniSmer() != QLatin1String("ASC") && RazeniSmer() != QLatin1String("DESC"))
        RazeniSmer() = QStringLiteral("ASC");
    IkonaRazeni();
    // The arrow shows the stored direction from the start.
    if (RazeniSmer() == QLatin1String("DESC"))
        IkonaRazeni();
}

void FMain::NacteniReceptuDoGridu(const QString& condition, const QString& sortColumn)
{
    NacteniReceptuDoGridu(ParseCondition(condition), sortColumn);
}

void FMain::NacteniReceptuDoGridu(const SearchNode& search, const QString& sortColumn)
{
    m_status->setBold(false);
    setStatusText(4, TextLokalizace(QStringLiteral("11303")) + QLatin1Char(' ')
                         + TextLokalizace(QStringLiteral("11305")).toLower() + QStringLiteral(" ..."));
    m_status->repaintNow();
    UlozeniRadku();
    m_aktualniFiltr = search;
    if (!m_model->fill(search, sortColumn, RazeniSmer()))
        return;
    m_grid->listReplaced();
    if (m_model->rows() > 0)
        selectRow(1);
    setStatusText(4, TextSeznamu(m_model->rows(), m_model->rows()));
    updateCommandStates();
}

void FMain::IkonaRazeni()
{
    const int found = m_model->columnOfKey(RazeniSloupec());
    for (int c = 3; c <= RecipeGridModel::kColumns; ++c) {
        if (c == found)
            m_model->setHeaderIcon(c, m_model->headerIcon(c) == QLatin1String("RazeniV") ? QStringLiteral("RazeniS")
                                                                                         : QStringLiteral("RazeniV"));
        else
            m_model->setHeaderIcon(c, QString());
    }
}

void FMain::onHeaderClicked(int section)
{
    if (m_model->rows() == 0)
        return;
    const int column = section + 1;
    SearchNode condition;
    const NavigationNode* selected = m_tree->currentNode();
    if (selected && selected->key.startsWith(QLatin1String("Web")) && selected->parentKey == QLatin1String("Web"))
        condition = m_aktualniFiltr; // a web link's tag is an address: sort the list that is shown
    else
        condition = ParseCondition(PodminkaRazeni(selected, Konfigurace(Setting::NovyRecept), todayDayNumber()));
    RazeniSloupec() = QString::fromLatin1(RecipeGridModel::kKeys[static_cast<size_t>(section)]);
    RazeniSmer() = m_model->headerIcon(column) == QLatin1String("RazeniV") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    NacteniReceptuDoGridu(condition, RazeniSloupec());
    IkonaRazeni();
}

void FMain::onSelectionChanged()
{
    m_grid->selectionChanged();
    updateCommandStates();
}

bool FMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridView && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (handleGridKey(ke->key(), ke->modifiers()))
            return true;
        if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !ke->text().isEmpty()) {
            m_grid->handleTypeAhead(ke->text(), ke->key());
            return true;
        }
    } else if (watched == m_pocetPorci && event->type() == QEvent::FocusOut) {
        servingsBoxLeft();
    } else if (watched == m_pocetPorci && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            m_gridView->setFocus();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool FMain::handleGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_grid->handleMarkingKey(key, modifiers))
        return true;
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = selectedRow();
    switch (key) {
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            OznaceneRecepty();
            VymazatRecept();
            return true;
        }
        return false;
    case Qt::Key_F10:
        if (mods != Qt::ShiftModifier)
            return false;
        [[fallthrough]];
    case Qt::Key_Menu:
        showPopMenu(m_gridView->viewport()->mapToGlobal(
                        m_gridView->visualRect(m_model->index(std::max(0, row - 1), 3)).center()),
                    true);
        return true;
    case Qt::Key_F2:
        if (mods == Qt::NoModifier) {
            NovyRecept();
            return true;
        }
        return false;
    case Qt::Key_F4:
        if (mods == Qt::NoModifier) {
            OpravaReceptu();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            ZobrazeniShowRecept();
        else
            OtevreniReceptu();
        return true;
    default:
        return false;
    }
}

void FMain::RefresRadku(int row)
{
    if (row < 1 || m_model->rows() == 0 || m_model->text(row, 2).isEmpty())
        return;
    const QString sql = QStringLiteral("SELECT Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,"
                                       "Hodnoceni,Datum FROM Recepty WHERE ID=")
                        + HodnotaSQL(m_model->text(row, 2));
    if (!OtevreniVysledku(sql))
        return;
    ResultSet& r = VysledekDotazu();
    if (r.eof())
        return;
    RecipeGridModel::Row values;
    values[0] = m_model->text(row, 1);
    values[1] = m_model->text(row, 2);
    for (int i = 0; i < 10; ++i)
        values[static_cast<size_t>(i + 2)] = r.text(i);
    m_model->setRow(row, values);
}

void FMain::insertRecipeFirst(const QString& id)
{
    m_model->insertEmptyRow(1);
    m_model->setText(1, 2, id);
    RefresRadku(1);
    selectRow(1);
    m_grid->showCount();
}
