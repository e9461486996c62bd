#include "core/ProgressWindow.h"

namespace {
ProgressWindowProvider*& provider()
{
    static ProgressWindowProvider* p = nullptr;
    return p;
}

// Stands in for the windows where none are plugged in (tools, logic tests): it keeps what it
// is told and shows nothing.
class NoWindow : public FProgress, public FUpdateDatabase {
public:
    void setCaption(const QString&) override { }
    void setInfo(const QString& text) override { m_info = text; }
    QString info() const override { return m_info; }
    void setMaximum(int maximum) override { m_maximum = maximum; }
    int maximum() const override { return m_maximum; }
    void setMinimumValue(int minimum) override { m_value = minimum; }
    void setValue(int value) override { m_value = value; }
    int value() const override { return m_value; }
    void showModeless(QWidget*) override { }
    void hideProgress() override { }
    void setPicture(const QString& key) override { m_key = key; }
    QString pictureKey() const override { return m_key; }

private:
    QString m_info;
    QString m_key;
    int m_maximum = 100;
    int m_value = 0;
};

// Both instance() functions fall back to this one object, so a text or value set through FProgress
// is also read through FUpdateDatabase.
NoWindow& noWindow()
{
    static NoWindow w;
    return w;
}
}

void SetProgressWindows(ProgressWindowProvider* p)
{
    provider() = p;
}

bool ProgressWindow::canShow()
{
    return provider() && provider()->canShow();
}

FProgress& FProgress::instance()
{
    FProgress* w = provider() ? provider()->progress(true) : nullptr;
    return w ? *w : noWindow();
}

bool FProgress::isLoaded()
{
    return provider() && provider()->progress(false);
}

void FProgress::unload()
{
    if (provider())
        provider()->unloadProgress();
}

FUpdateDatabase& FUpdateDatabase::instance()
{
    FUpdateDatabase* w = provider() ? provider()->updateDatabase(true) : nullptr;
    return w ? *w : noWindow();
}

bool FUpdateDatabase::isLoaded()
{
    return provider() && provider()->updateDatabase(false);
}

void FUpdateDatabase::unload()
{
    if (provider())
        provider()->unloadUpdateDatabase();
}
