// The RTF export: the recipes laid out by the print layout in a rich-text document of their own,
// saved as RTF.
#include "exports/RtfExport.h"
#include "exports/PrubehExportu.h"

#include "core/PickedRecipes.h"
#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "core/SafeFile.h"
#include "printing/PrintDocument.h"
#include "printing/PrintItemFormat.h"
#include "printing/PrintLayout.h"
#include "printing/RichDocument.h"
#include "rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace {
// One shown item of the layout and the format changes it makes, as the print document's writer
// applies them after the item's text is in (values left empty change nothing).
struct FormatPolozky {
    QString polozka;
    bool novyRadek = false;
    QTextCharFormat zmeny;
    std::optional<Qt::Alignment> zarovnani;
    // The formats last derived from the format met at the end: recipe after recipe it is the
    // same, and formats used again are found in the document without being built anew.
    QTextCharFormat naKonci;
    QTextCharFormat zaklad;
    QTextCharFormat text;
    bool odvozeno = false;
};

FormatPolozky formatPolozky(const PolozkaSestavy& p)
{
    const VzhledPolozky v = VzhledPolozkySestavy(p);
    FormatPolozky f;
    f.polozka = p.Polozka;
    f.novyRadek = v.novyRadek;
    if (v.zarovnani)
        f.zarovnani = *v.zarovnani == RichDocument::Right    ? Qt::AlignRight
                      : *v.zarovnani == RichDocument::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    if (!v.pismo.isEmpty())
        f.zmeny.setFontFamilies(QStringList{v.pismo});
    if (v.velikost)
        f.zmeny.setFontPointSize(std::min(*v.velikost, 1638.0));
    f.zmeny.setFontWeight(v.tucne ? QFont::Bold : QFont::Normal);
    if (v.barva)
        f.zmeny.setForeground(*v.barva);
    f.zmeny.setFontItalic(v.kurziva);
    f.zmeny.setFontUnderline(v.podtrzeni);
    return f;
}

// The format of what is written next at the end: that of the last character.
QTextCharFormat formatNaKonci(const QTextCursor& konec)
{
    QTextCharFormat f = konec.charFormat();
    f.clearProperty(QTextFormat::ObjectIndex);
    f.clearProperty(QTextFormat::ObjectType);
    return f;
}

// Appends one recipe at the end of the document exactly as the print document's writer lays it
// out (ZapisReceptu), but straight through one cursor: laying out item by item through a
// selection would cost more with every recipe of a long export. `oddelovace` line breaks in
// 10 points go before it.
void zapsatRecept(QTextCursor& konec, const ZaznamReceptu& r, QVector<FormatPolozky>& formaty, int oddelovace)
{
    for (int k = 0; k < formaty.size(); ++k) {
        FormatPolozky& f = formaty[k];
        if (k == 0 && oddelovace > 0) {
            QTextCharFormat deset = formatNaKonci(konec);
            deset.setFontPointSize(10);
            for (int i = 0; i < oddelovace; ++i)
                konec.insertBlock(konec.blockFormat(), deset);
        }
        // What follows starts plain: no underline, 10 points.
        const QTextCharFormat naKonci = formatNaKonci(konec);
        if (!f.odvozeno || naKonci != f.naKonci) {
            f.naKonci = naKonci;
            f.zaklad = naKonci;
            f.zaklad.setFontUnderline(false);
            f.zaklad.setFontPointSize(10);
            f.text = f.zaklad;
            f.text.merge(f.zmeny);
            f.odvozeno = true;
        }
        if (k > 0) {
            if (f.novyRadek)
                konec.insertBlock(konec.blockFormat(), f.zaklad);
            else
                konec.insertText(QStringLiteral(" "), f.zaklad);
        }
        const int zacatek = konec.position();
        konec.insertText(TextPolozky(f.polozka, r), f.text);
        if (f.zarovnani) {
            const int kon = konec.position();
            QTextCursor odstavce(konec.document());
            odstavce.setPosition(zacatek);
            odstavce.setPosition(kon > zacatek ? kon - 1 : zacatek, QTextCursor::KeepAnchor);
            QTextBlockFormat zarovnani;
            zarovnani.setAlignment(*f.zarovnani);
            odstavce.mergeBlockFormat(zarovnani);
        }
    }
}

// The recipes go into the file in batches, each laid out in a document of its own: one document
// of ten thousand recipes grows slower with every paragraph. A batch goes on where the last one
// ended, in the paragraph and character format it left, so the file reads as one document.
class DavkyReceptu {
public:
    explicit DavkyReceptu(QVector<FormatPolozky>& formaty) : m_formaty(formaty), m_zapis(QTextDocument().defaultFont())
    {
        zacit();
    }

    void pridat(const ZaznamReceptu& r)
    {
        int oddelovace = 0;
        if (!m_dokument->isEmpty()) {
            oddelovace = 3;
        } else if (m_predchoziNeprazdna && m_vDavce == 0) {
            // The batch's first, still empty paragraph is the first of the three line breaks.
            QTextCharFormat deset = m_naKonci;
            deset.setFontPointSize(10);
            m_konec.setBlockFormat(m_odstavec);
            m_konec.setBlockCharFormat(deset);
            oddelovace = 2;
        }
        zapsatRecept(m_konec, r, m_formaty, oddelovace);
        if (++m_vDavce == kReceptuVDavce)
            predat();
    }

    QByteArray dokoncit()
    {
        if (m_vDavce > 0)
            predat();
        if (!m_predchoziNeprazdna) {
            // Nothing with text: the file still holds the one document, without text.
            m_konec.endEditBlock();
            m_zapis.append(*m_dokument);
        }
        return m_zapis.finish();
    }

private:
    static constexpr int kReceptuVDavce = 64;

    void zacit()
    {
        m_dokument = std::make_unique<QTextDocument>();
        m_dokument->setUndoRedoEnabled(false);
        m_konec = QTextCursor(m_dokument.get());
        m_konec.beginEditBlock();
        m_vDavce = 0;
    }

    void predat()
    {
        m_konec.endEditBlock();
        if (m_dokument->isEmpty()) {
            // Nothing to hand on yet: the same document goes on.
            m_konec.beginEditBlock();
            m_vDavce = 0;
            return;
        }
        m_predchoziNeprazdna = true;
        m_odstavec = m_konec.blockFormat();
        m_naKonci = formatNaKonci(m_konec);
        m_zapis.append(*m_dokument);
        zacit();
    }

    QVector<FormatPolozky>& m_formaty;
    RtfWriter m_zapis;
    std::unique_ptr<QTextDocument> m_dokument;
    QTextCursor m_konec;
    int m_vDavce = 0;
    bool m_predchoziNeprazdna = false;
    QTextBlockFormat m_odstavec;
    QTextCharFormat m_naKonci;
};
}

VysledekExportu ExportRTF(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    VysledekExportu vysledek;
    QVector<FormatPolozky> formaty;
    const QStringList ids = SeznamID(vybraneID);
    std::optional<PrubehExportu> scope;
    if (!ids.isEmpty()) {
        scope.emplace(FormatExportu::RTF, ids, prubeh);
        QVector<PolozkaSestavy> sestava;
        if (!NacteniTiskoveSestavy(sestava)) {
            vysledek.stav = VysledekExportu::ChybaZapisu;
            return vysledek;
        }
        formaty.reserve(sestava.size());
        for (const PolozkaSestavy& p : std::as_const(sestava))
            formaty.append(formatPolozky(p));
    }
    DavkyReceptu davky(formaty);
    if (scope) {
        VytvareniDokumentu() = true;
        scope->prochazeni(vysledek, [&](const ZaznamReceptu& r) { davky.pridat(r); });
        VytvareniDokumentu() = false;
    }
    // An empty queue still gives a document, without text.
    QString chyba;
    const bool zapsano = SafeFile::write(cesta, davky.dokoncit(), &chyba);
    return VysledekZapisu(vysledek, zapsano, cesta, chyba);
}
