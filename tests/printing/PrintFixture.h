#pragma once
#include "support/ProgramFolderFixture.h"

#include "printing/StatusText.h"

#include <QStringList>

// A temporary program folder with two recipes and the shipped print layout.
//  "A1" Bramboráky: 2 servings, recalculated, with a heading line among its ingredients.
//  "B2" Cukrová poleva: no servings stored, marked not to be recalculated.
//  "C3" Voda: no ingredients.
class PrintFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QString m_scaling;
    int m_servings = 4;
};

// The status bar panel as the main window will hand it to the builders: it remembers every
// text it was given.
class RecordedStatus : public StatusText {
public:
    QString statusText() const override { return m_text; }
    void setStatusText(const QString& text) override
    {
        m_text = text;
        shown.append(text);
    }
    QString m_text = QStringLiteral("12 receptů");
    QStringList shown;
};
