// A web page read as lines (WebPageLines.h): the elements that break lines, the parts no reader
// takes for the recipe, and what sets a line off as a heading.
#include "formats/WebPageLines.h"

#include "formats/HtmlText.h"

#include <cstring>

namespace web_page_lines {

bool jmeno(const xmlNode* n, const char* j)
{
    return n->type == XML_ELEMENT_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), j) == 0;
}

bool zJmen(const xmlNode* n, std::initializer_list<const char*> jmena)
{
    if (n->type != XML_ELEMENT_NODE || !n->name)
        return false;
    for (const char* j : jmena)
        if (std::strcmp(reinterpret_cast<const char*>(n->name), j) == 0)
            return true;
    return false;
}

bool maPotomka(const xmlNode* koren, std::initializer_list<const char*> jmena)
{
    // Text, comments and other nodes that are no elements are stepped over without going into
    // their children.
    for (const xmlNode* n = koren->children; n; n = HtmlText::dalsiUzel(n, koren, n->type == XML_ELEMENT_NODE))
        if (zJmen(n, jmena))
            return true;
    return false;
}

} // namespace web_page_lines

using web_page_lines::jmeno;
using web_page_lines::maPotomka;
using web_page_lines::zJmen;

namespace {

bool blokovy(const xmlNode* n)
{
    // The names are compared exactly, in small letters, as libxml2's HTML parser gives them.
    return zJmen(n, {"p",          "div",      "li",      "br",      "h1",    "h2",         "h3",  "h4",    "h5",
                     "h6",         "tr",       "td",      "th",      "ul",    "ol",         "dl",  "dt",    "dd",
                     "section",    "article",  "header",  "main",    "aside", "blockquote", "pre", "table", "figure",
                     "figcaption", "fieldset", "details", "summary", "body",  "address",    "hr",  "form"});
}

// Parts of a page no reader takes for the recipe: the site's navigation, scripts, controls.
bool mimo(const xmlNode* n)
{
    // Skipping these would lose the recipe when the page's main content ended up inside them, so
    // they are read in that case.
    if (zJmen(n, {"nav", "footer"}))
        return !ObalujeObsah(n);
    return zJmen(n, {"script", "style", "noscript", "template", "head", "select", "button", "svg", "iframe", "textarea",
                     "option"});
}

int urovenNadpisu(const xmlNode* n)
{
    if (n->type != XML_ELEMENT_NODE || !n->name)
        return 0;
    const char* j = reinterpret_cast<const char*>(n->name);
    // The end of the string is checked as well, so "h1" to "h6" pass while "hr" and "header" do
    // not.
    if (j[0] == 'h' && j[1] >= '1' && j[1] <= '6' && j[2] == 0)
        return j[1] - '0';
    return 0;
}

// Whether a class attribute names a heading: one of its classes ends in a word such as "title"
// ("ingredients-group__heading"). A word inside a class names the part it is in, not the part
// ("ingredients-group__item", "text_labelPrimary__x1").
bool tridaNadpisu(const char* trida)
{
    // Each class's last part after "-" or "_", compared without copying.
    static constexpr const char* slova[] = {"title", "heading", "header",   "label",
                                            "group", "caption", "subtitle", "subheading"};
    const char* p = trida;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n')
            ++p;
        const char* zacatek = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n')
            ++p;
        const char* k = p;
        // Separators at the end of a class are stepped over first, so "title--" is still judged by
        // "title".
        while (k > zacatek && (k[-1] == '-' || k[-1] == '_'))
            --k;
        const char* z = k;
        // Goes back to the separator before the last part: "ingredients-group__heading" leaves
        // "heading", and "text_labelPrimary__x1" leaves "x1".
        while (z > zacatek && z[-1] != '-' && z[-1] != '_')
            --z;
        for (const char* slovo : slova) {
            const size_t delka = std::strlen(slovo);
            // Compares the beginning of the part without regard to case, so "Titles" matches
            // "title".
            if (size_t(k - z) >= delka && qstrnicmp(z, slovo, delka) == 0)
                return true;
        }
    }
    return false;
}

}

namespace web_page_lines {

// Adds one text node to the open line. The ancestors tell where the text stands and how it is set
// off; the first text that is not blank fixes the line's place, while the link and bold flags have
// to hold for the texts after it too.
void Ctenar::pridat(const xmlNode* textovy)
{
    const QString kus = QString::fromUtf8(reinterpret_cast<const char*>(textovy->content));
    const bool prazdny = kus.trimmed().isEmpty();
    bool odkaz = false, tucne = false;
    const xmlNode* li = nullptr;
    const xmlNode* blok = nullptr;
    int nadpis = 0;
    bool nadpisovy = false;
    if (!prazdny)
        for (const xmlNode* p = textovy->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
            // The climb goes on past the nearest block up to the root, since a link, a bold
            // element, a list item or a heading may lie outside that block.
            if (jmeno(p, "a"))
                odkaz = true;
            else if (zJmen(p, {"strong", "b"}))
                tucne = true;
            else if (!li && jmeno(p, "li"))
                li = p;
            if (!nadpis)
                nadpis = urovenNadpisu(p);
            if (nadpis)
                tucne = true;
            // An underlined link is a link as older pages drew them.
            if (!blok && (zJmen(p, {"dt", "th", "legend", "caption"}) || (jmeno(p, "u") && !odkaz)))
                nadpisovy = true;
            if (!blok && !nadpisovy) {
                xmlChar* c = xmlGetProp(p, reinterpret_cast<const xmlChar*>("class"));
                // xmlGetProp returns a copy that the caller has to free.
                if (c) {
                    nadpisovy = tridaNadpisu(reinterpret_cast<const char*>(c));
                    xmlFree(c);
                }
            }
            // Set last in the round, so that the nearest block's own name and class are still
            // tested above; blocks further out no longer count for `nadpisovy`.
            if (!blok && blokovy(p))
                blok = p;
        }
    if (prazdny) {
        // Blank text only separates words within a line. It neither opens a line nor changes its
        // flags, so indentation between elements makes no lines.
        if (!aktualni.text.isEmpty())
            aktualni.text += QLatin1Char(' ');
        return;
    }
    if (!zacaty) {
        zacaty = true;
        aktualni.li = li;
        aktualni.blok = blok;
        aktualni.nadpis = nadpis;
        aktualni.nadpisovy = nadpisovy;
    }
    // "[edit | edit source]": the signs between the links do not count.
    bool slova = false;
    for (const QChar c : kus)
        slova = slova || c.isLetterOrNumber();
    // A text with words outside a link clears the flag for the whole line; a lone "|" outside a
    // link leaves it as it was.
    if (slova || odkaz)
        aktualni.odkaz = aktualni.odkaz && odkaz;
    aktualni.tucne = aktualni.tucne && tucne;
    aktualni.text += kus;
}

// Closes the open line and stores it unless it is empty after tidying. Calling it again with no
// text in between does nothing, so nested blocks can each ask for a break.
void Ctenar::zalomit()
{
    if (zacaty) {
        aktualni.text = HtmlText::jedenRadek(aktualni.text);
        if (!aktualni.text.isEmpty())
            radky << aktualni;
    }
    // A fresh Radek has `odkaz` and `tucne` true again, the start value that combining them with
    // && in pridat needs.
    aktualni = Radek();
    zacaty = false;
}

// Walks the tree without recursion, so deep nesting cannot exhaust the stack. A block breaks the
// line when it is entered and again when the walk leaves it: in "a<p>b</p>c" the three letters
// become three lines.
void Ctenar::cteni(const xmlNode* koren)
{
    for (const xmlNode* n = koren; n;) {
        bool dolu = false;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content)
                pridat(n);
        } else if (n->type == XML_ELEMENT_NODE && !mimo(n)) {
            if (blokovy(n))
                zalomit();
            dolu = true;
        } else if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) {
            dolu = true;
        }
        // With `dolu` false the children are skipped, which keeps the content of elements refused
        // by mimo out of the lines.
        n = HtmlText::dalsiUzel(n, koren, dolu, [&](const xmlNode* rodic) {
            if (blokovy(rodic))
                zalomit();
        });
    }
    // Stores the last line when no block closed after it.
    zalomit();
}

} // namespace web_page_lines

bool ObalujeObsah(const _xmlNode* prvek)
{
    // Looks only below `prvek`; its own name does not count.
    return maPotomka(prvek, {"main", "article"});
}
