#include "core/Dialogs.h"
#include "core/SystemError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <deque>

namespace {
struct State {
    bool testMode = false;
    std::deque<int> answers;
    std::deque<QString> fileNames;
    QList<Dialogs::Shown> shown;
    QStringList urls;
};
State& state()
{
    static State s;
    return s;
}

int defaultAnswer(int style)
{
    const int buttons = style & 7;
    const int def = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    static const int order[6][3] = {
        {Msg::Ok, Msg::Ok, Msg::Ok},          {Msg::Ok, Msg::Cancel, Msg::Cancel},
        {Msg::Abort, Msg::Retry, Msg::Ignore}, {Msg::Yes, Msg::No, Msg::Cancel},
        {Msg::Yes, Msg::No, Msg::No},          {Msg::Retry, Msg::Cancel, Msg::Cancel},
    };
    return order[buttons < 6 ? buttons : 0][def];
}

QString takeFileName(bool* answered)
{
    State& s = state();
    *answered = !s.fileNames.empty();
    if (!*answered)
        return QString();
    QString f = s.fileNames.front();
    s.fileNames.pop_front();
    return f;
}
}

int LastSystemError()
{
    return SystemError::last();
}

int Dialogs::message(const QString& text, int style, const QString& title, QWidget* parent)
{
    State& s = state();
    const QString caption = title.isEmpty() ? QStringLiteral("Morvelina") : title;
    s.shown.append({text, caption, style});
    if (s.testMode || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!s.answers.empty()) {
            const int a = s.answers.front();
            s.answers.pop_front();
            return a;
        }
        return defaultAnswer(style);
    }

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (style & 0x70) {
    case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
    case Msg::Question: box.setIcon(QMessageBox::Question); break;
    case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Msg::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int answer; };
    QList<B> buttons;
    switch (style & 7) {
    case Msg::OkCancel: buttons = {{QMessageBox::Ok, Msg::Ok}, {QMessageBox::Cancel, Msg::Cancel}}; break;
    case Msg::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
        break;
    case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::YesNo: buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}}; break;
    case Msg::RetryCancel: buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, Msg::Ok}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    const int def = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    box.setEscapeButton(buttons.size() > 1 ? buttons.last().qt : buttons.first().qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B& b : buttons)
        if (b.qt == pressed)
            return b.answer;
    return buttons.last().answer;
}

void Dialogs::unexpectedError(const QString& description)
{
    const int code = LastSystemError();
    SystemError::note(0); // told once; a later message must not repeat it
    message(QStringLiteral("V programu došlo k následující chybě: ") + description + QStringLiteral(" (")
                + QString::number(code) + QStringLiteral(")"),
            Msg::Critical, QStringLiteral("Chyba programu"));
}

QString Dialogs::openFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode)
        return pre;
    return QFileDialog::getOpenFileName(parent ? parent : QApplication::activeWindow(), title, folder, filter);
}

QString Dialogs::saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode)
        return pre;
    // The callers ask about replacing a file themselves.
    return QFileDialog::getSaveFileName(parent ? parent : QApplication::activeWindow(), title, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString Dialogs::chooseFolder(const QString& title, const QString& folder, QWidget* parent)
{
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode)
        return pre;
    return QFileDialog::getExistingDirectory(parent ? parent : QApplication::activeWindow(), title, folder);
}

bool Dialogs::openUrl(const QString& url)
{
    state().urls.append(url);
    if (state().testMode)
        return true;
    return QDesktopServices::openUrl(QUrl(url));
}

void Dialogs::setTestMode(bool on) { state().testMode = on; }
bool Dialogs::testMode() { return state().testMode; }
void Dialogs::setNextAnswer(int answer) { state().answers.push_back(answer); }
void Dialogs::setNextFileName(const QString& path) { state().fileNames.push_back(path); }
QList<Dialogs::Shown> Dialogs::messages() { return state().shown; }
QStringList Dialogs::openedUrls() { return state().urls; }
void Dialogs::clear()
{
    State& s = state();
    s.answers.clear();
    s.fileNames.clear();
    s.shown.clear();
    s.urls.clear();
}
