/*
 * Checks that MoznoVratit tells whether an edit control has something to undo and that Vratit
 * takes it back, for three Qt editors and a widget without any text.
 */
#include "toolkit/EditUndo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}
}

TEST(EditUndo, LineAndTextEdits)
{
    QLineEdit line;
    EXPECT_FALSE(MoznoVratit(&line));
    line.insert(QStringLiteral("mouka"));
    EXPECT_TRUE(MoznoVratit(&line));
    Vratit(&line);
    EXPECT_EQ(s(line.text()), "");

    QTextEdit rich;
    rich.insertPlainText(QStringLiteral("cukr"));
    EXPECT_TRUE(MoznoVratit(&rich));
    Vratit(&rich);
    EXPECT_EQ(s(rich.toPlainText()), "");
    EXPECT_FALSE(MoznoVratit(&rich));

    QPlainTextEdit plain;
    plain.insertPlainText(QStringLiteral("sůl"));
    EXPECT_TRUE(MoznoVratit(&plain));
    Vratit(&plain);
    EXPECT_EQ(s(plain.toPlainText()), "");

    // A plain QWidget has no undo history, so Vratit must simply return.
    QWidget other;
    EXPECT_FALSE(MoznoVratit(&other));
    Vratit(&other);
}
