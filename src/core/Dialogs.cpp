#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SystemError.h"

#include <QDesktopServices>
#include <QUrl>
#include <deque>

namespace {
struct State {
    bool testMode = false;
    std::deque<int> answers;
    std::deque<QString> fileNames;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QFont>> fonts;
    QList<Dialogs::Shown> shown;
    QList<Dialogs::FileDialog> fileDialogs;
    QStringList urls;
    bool urlsOpen = true;
    DialogWindows* windows = nullptr;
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
        {Msg::Ok, Msg::Ok, Msg::Ok},      {Msg::Ok, Msg::Cancel, Msg::Cancel}, {Msg::Abort, Msg::Retry, Msg::Ignore},
        {Msg::Yes, Msg::No, Msg::Cancel}, {Msg::Yes, Msg::No, Msg::No},        {Msg::Retry, Msg::Cancel, Msg::Cancel},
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

namespace {
// A fault of the language file is told in the program's error box.
[[maybe_unused]] const bool kLanguageFaultsShown = (SetLanguageFaultReport([](const QString& text) {
                                                        Dialogs::message(text, Msg::Critical,
                                                                         QStringLiteral("Chyba programu"));
                                                    }),
                                                    true);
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
    if (s.testMode || !s.windows || !s.windows->canShow()) {
        if (!s.answers.empty()) {
            const int a = s.answers.front();
            s.answers.pop_front();
            return a;
        }
        return defaultAnswer(style);
    }
    return s.windows->message(text, style, caption, parent);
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
    state().fileDialogs.append({title, filter, false});
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode || !state().windows)
        return pre;
    return state().windows->openFile(title, filter, folder, parent);
}

QString Dialogs::saveFile(const QString& title, const QString& filter, const QString& folder, QWidget* parent)
{
    state().fileDialogs.append({title, filter, true});
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode || !state().windows)
        return pre;
    return state().windows->saveFile(title, filter, folder, parent);
}

QString Dialogs::chooseFolder(const QString& title, const QString& folder, QWidget* parent)
{
    bool answered = false;
    const QString pre = takeFileName(&answered);
    if (answered || state().testMode || !state().windows)
        return pre;
    return state().windows->chooseFolder(title, folder, parent);
}

std::optional<QColor> Dialogs::chooseColour(const QColor& initial, QWidget* parent, const QString& title)
{
    State& s = state();
    if (!s.colours.empty()) {
        const std::optional<QColor> c = s.colours.front();
        s.colours.pop_front();
        return c;
    }
    if (s.testMode || !s.windows || !s.windows->canShow())
        return std::nullopt;
    return s.windows->chooseColour(initial, parent, title);
}

std::optional<QFont> Dialogs::chooseFont(const QFont& initial, QWidget* parent)
{
    State& s = state();
    if (!s.fonts.empty()) {
        const std::optional<QFont> f = s.fonts.front();
        s.fonts.pop_front();
        return f;
    }
    if (s.testMode || !s.windows || !s.windows->canShow())
        return std::nullopt;
    return s.windows->chooseFont(initial, parent);
}

bool Dialogs::openUrl(const QString& url)
{
    state().urls.append(url);
    const bool opened = state().testMode ? state().urlsOpen : QDesktopServices::openUrl(QUrl(url));
    if (!opened) {
        // Nothing happens on screen when no browser or mail program starts: say so, with the
        // address to open by hand.
        const bool mail = url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
        message(TextLokalizace(mail ? QStringLiteral("UV109") : QStringLiteral("UV108"))
                    .arg(mail ? url.mid(7).section(QLatin1Char('?'), 0, 0) : url),
                Msg::Exclamation);
    }
    return opened;
}

void Dialogs::setUrlsOpen(bool open)
{
    state().urlsOpen = open;
}

void Dialogs::setWindows(DialogWindows* windows)
{
    state().windows = windows;
}
void Dialogs::setTestMode(bool on)
{
    state().testMode = on;
}
bool Dialogs::testMode()
{
    return state().testMode;
}
void Dialogs::setNextAnswer(int answer)
{
    state().answers.push_back(answer);
}
void Dialogs::setNextFileName(const QString& path)
{
    state().fileNames.push_back(path);
}
void Dialogs::setNextColour(const std::optional<QColor>& colour)
{
    state().colours.push_back(colour && colour->isValid() ? colour : std::nullopt);
}
void Dialogs::setNextFont(const std::optional<QFont>& font)
{
    state().fonts.push_back(font);
}
QList<Dialogs::Shown> Dialogs::messages()
{
    return state().shown;
}
QList<Dialogs::FileDialog> Dialogs::fileDialogs()
{
    return state().fileDialogs;
}
QStringList Dialogs::openedUrls()
{
    return state().urls;
}
void Dialogs::clear()
{
    State& s = state();
    s.answers.clear();
    s.fileNames.clear();
    s.colours.clear();
    s.fonts.clear();
    s.shown.clear();
    s.fileDialogs.clear();
    s.urls.clear();
    s.urlsOpen = true;
}
