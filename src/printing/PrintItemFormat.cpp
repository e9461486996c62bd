/*
 * Turns the texts of one layout row into typed format values, leaving unset those that do not
 * parse or are out of range.
 */
#include "printing/PrintItemFormat.h"

#include "core/Colours.h"

VzhledPolozky VzhledPolozkySestavy(const PolozkaSestavy& p)
{
    const auto yes = [](const QString& value) { return value == QLatin1String("True"); };
    VzhledPolozky v;
    v.novyRadek = yes(p.NovyRadek);
    bool ok = false;
    const int alignment = p.FAlignment.trimmed().toInt(&ok);
    if (ok)
        v.zarovnani = alignment;
    v.pismo = p.FFont;
    // "10,5" and "10.5" both give 10.5; an empty text fails to parse and sets no size.
    const double size = QString(p.FSize).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && size > 0)
        v.velikost = size;
    v.tucne = yes(p.FBold);
    const qlonglong colour = p.FColor.trimmed().toLongLong(&ok);
    if (ok && colour >= 0 && colour <= 0xFFFFFF)
        v.barva = BarvaZBGR(p.FColor);
    v.kurziva = yes(p.FItalic);
    v.podtrzeni = yes(p.FUnderline);
    return v;
}
