#pragma once
// A web page read as lines, as its reader sees it (WebRecipeLines.cpp finds the recipe in them):
// a line per block element, list item and <br>, each with what sets it off.
#include <QList>
#include <QString>

#include <libxml/tree.h>

#include <initializer_list>

namespace web_page_lines {

struct Radek {
    QString text;
    const xmlNode* li = nullptr;   // the list item it is in
    const xmlNode* blok = nullptr; // the block element it is in
    int nadpis = 0;                // 1-6 inside <h1>-<h6>
    bool odkaz = true;             // its words are a link's (signs between links aside)
    bool tucne = true;             // all its text is bold
    bool nadpisovy = false;        // set off as a heading: bold, a heading, a "title" class
};

bool jmeno(const xmlNode* n, const char* j);
bool zJmen(const xmlNode* n, std::initializer_list<const char*> jmena);
// Whether an element below `koren` has one of the names.
bool maPotomka(const xmlNode* koren, std::initializer_list<const char*> jmena);

// Reads a page's text nodes into `radky`.
class Ctenar {
public:
    QList<Radek> radky;

    void pridat(const xmlNode* textovy);
    void zalomit();
    void cteni(const xmlNode* koren);

private:
    Radek aktualni;
    bool zacaty = false;
};

} // namespace web_page_lines

// Whether a page's navigation or footer holds its main content (a <main> or <article>):
// a page that leaves its navigation open has the parser put the rest of the page into it.
bool ObalujeObsah(const _xmlNode* prvek);
