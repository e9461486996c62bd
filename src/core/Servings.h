#pragma once
#include <QString>

class QObject;

// Scaling ingredient amounts to a number of servings. The amount of a line is the run of
// digits and "," at its very start (1,5 or 250); a line without one is never scaled.
// Everything here works only while settings slot 5 (PouzivatPrepocitaniReceptu) is "True".

// A list of items whose amounts PrepocetPorci rewrites one by one (the shopping list window).
// Items may carry the mark "@" (never scaled; the mark is taken off).
class ServingsListTarget {
public:
    virtual ~ServingsListTarget() = default;
    virtual int servingsItemCount() const = 0;
    virtual QString servingsItem(int index) const = 0;
    virtual void setServingsItem(int index, const QString& text) = 0;
    // Called once after the items were rewritten.
    virtual void servingsRepaint() = 0;
};

// One ingredient text that PrepocetPorci rewrites (the full-screen recipe view).
class ServingsTextTarget {
public:
    virtual ~ServingsTextTarget() = default;
    virtual QString servingsText() const = 0;
    virtual void setServingsText(const QString& text) = 0;
};

// Brings the amounts to one serving: each amount divided by `servings`, not rounded (the
// amount is rounded once, when PrepocetPorci multiplies it). Servings of 0 count as 4 and the caller's variable is set to 4.
// With `dropHeadings`, lines without an amount whose text ends with ":" are left out.
QString PrepocetNaOsobu(const QString& text, double& servings, bool dropHeadings);
inline QString PrepocetNaOsobu(const QString& text, double&& servings, bool dropHeadings)
{
    return PrepocetNaOsobu(text, servings, dropHeadings);
}

// Multiplies the amounts by PocetPorci() and rounds the result once (TextMnozstvi); does nothing while
// PocetPorci() is not above 0. An amount that is not a number puts "? " in front of its line.
void PrepocetPorci(QString& text);
void PrepocetPorci(ServingsTextTarget& target);
void PrepocetPorci(ServingsListTarget& target);
// A window: the shopping list or the full-screen view when it implements one of the targets;
// any other window is left alone.
void PrepocetPorci(QObject* window);

// Marks every line "@" so that the shopping list does not scale it.
QString OznaceniNeprepocitat(const QString& text);

// A scaled amount as it is written: to four places when it is exact there, else to two
// (four when two would make it 0); decimal comma, no trailing zeros.
QString TextMnozstvi(double amount);

// One line or item multiplied by `servings`, as PrepocetPorci does it (`listItem`: the "@"
// mark counts). Exposed for the windows that build their own lists.
QString PrepocetRadku(const QString& line, int servings, bool listItem);
