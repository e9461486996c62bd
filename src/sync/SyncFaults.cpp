/*
 * Turns the outcome of a sync step into the text shown to the user: the fault picks a key, the key
 * gives a localized text, and the place is put into it. No fault gives an empty string.
 */
#include "core/Language.h"
#include "sync/SyncTarget.h"

namespace Sync {

QString FaultMessage(const Outcome& outcome, const QString& where)
{
    QString key;
    switch (outcome.fault) {
    case Fault::None:
        return QString();
    case Fault::Address:
        key = QStringLiteral("SY101");
        break;
    case Fault::Password:
        key = QStringLiteral("SY102");
        break;
    case Fault::Forbidden:
        key = QStringLiteral("SY103");
        break;
    case Fault::NotFound:
        key = QStringLiteral("SY104");
        break;
    case Fault::Changed:
        key = QStringLiteral("SY105");
        break;
    case Fault::NoSpace:
        key = QStringLiteral("SY106");
        break;
    case Fault::Timeout:
        key = QStringLiteral("SY107");
        break;
    case Fault::Certificate:
        key = QStringLiteral("SY108");
        break;
    case Fault::NotWebDav:
        key = QStringLiteral("SY109");
        break;
    case Fault::Other:
        key = QStringLiteral("SY110");
        break;
    case Fault::Stopped:
        key = QStringLiteral("SY112");
        break;
    }
    // A plain replace leaves a text without "%1" as it is, where arg() would print a warning.
    QString text = TextLokalizace(key).replace(QLatin1String("%1"), where);
    // Only the unspecific fault shows the HTTP status: 500 adds " (HTTP 500)", while 0 adds
    // nothing.
    if (outcome.fault == Fault::Other && outcome.status > 0)
        text += QStringLiteral(" (HTTP %1)").arg(outcome.status);
    return text;
}

}
