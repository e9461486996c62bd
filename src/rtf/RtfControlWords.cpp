/*
 * Builds the table that turns the name of a control word into the action the parser takes for it.
 * Several names share one action where the reader makes no difference between them, and special
 * characters carry their code unit along in the entry. Parser::word looks each name up here and
 * then switches on the Word found, so a new kind of Word needs a case there as well as an entry
 * here.
 */
#include "rtf/RtfControlWords.h"

namespace RtfControlWords {
const std::unordered_map<std::string_view, WordInfo>& words()
{
    // The lambda runs on the first call only; later calls get the same table. The keys are views,
    // not copies, so they must come from string literals or other text that lives as long as the
    // table.
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t;
        // Table rows and section or page breaks end a paragraph just as \par does. With the cells
        // mapped to tabs below, a table row comes out as one line of tab-separated text.
        for (const char* w : {"par", "sect", "page", "row", "nestrow"})
            t.emplace(w, WordInfo{Word::Par});
        t.emplace("line", WordInfo{Word::Line});
        t.emplace("tab", WordInfo{Word::Tab});
        t.emplace("cell", WordInfo{Word::Cell});
        t.emplace("nestcell", WordInfo{Word::Cell});
        // The character travels in the entry, so \endash reaches Parser::character as U+2013
        // without a case of its own.
        const std::pair<const char*, char16_t> specials[] = {
            {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002},   {"qmspace", 0x2005},
            {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        };
        for (const auto& [w, c] : specials)
            t.emplace(w, WordInfo{Word::SpecialChar, c});
        t.emplace("b", WordInfo{Word::Bold});
        t.emplace("i", WordInfo{Word::Italic});
        for (const char* w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth", "ulw", "ulwave", "ulhwave",
                              "ululdbwave", "ulthd", "ulthdash", "ulldash", "ulthldash", "ulthdashd", "ulthdashdd"})
            t.emplace(w, WordInfo{Word::Underline});
        t.emplace("ulnone", WordInfo{Word::UnderlineNone});
        t.emplace("strike", WordInfo{Word::Strike});
        t.emplace("striked", WordInfo{Word::Strike});
        t.emplace("v", WordInfo{Word::Hidden});
        t.emplace("f", WordInfo{Word::Font});
        t.emplace("fs", WordInfo{Word::FontSize});
        t.emplace("cf", WordInfo{Word::Colour});
        t.emplace("plain", WordInfo{Word::Plain});
        t.emplace("pard", WordInfo{Word::Pard});
        t.emplace("ql", WordInfo{Word::AlignLeft});
        t.emplace("qc", WordInfo{Word::AlignCentre});
        t.emplace("qr", WordInfo{Word::AlignRight});
        t.emplace("qj", WordInfo{Word::AlignJustify});
        t.emplace("qd", WordInfo{Word::AlignJustify});
        t.emplace("uc", WordInfo{Word::Uc});
        t.emplace("u", WordInfo{Word::Unicode});
        t.emplace("ansicpg", WordInfo{Word::AnsiCodePage});
        t.emplace("deff", WordInfo{Word::DefaultFont});
        t.emplace("bin", WordInfo{Word::Bin});
        t.emplace("fonttbl", WordInfo{Word::FontTable});
        t.emplace("colortbl", WordInfo{Word::ColourTable});
        // The parser heeds these two only inside the font table, and the three colour parts below
        // only inside the colour table.
        t.emplace("fcharset", WordInfo{Word::FontCharset});
        t.emplace("cpg", WordInfo{Word::FontCodePage});
        t.emplace("red", WordInfo{Word::Red});
        t.emplace("green", WordInfo{Word::Green});
        t.emplace("blue", WordInfo{Word::Blue});
        // Destinations whose content is not part of the visible text.
        for (const char* w : {"stylesheet",   "info",
                              "pict",         "object",
                              "objdata",      "header",
                              "headerl",      "headerr",
                              "headerf",      "footer",
                              "footerl",      "footerr",
                              "footerf",      "footnote",
                              "fldinst",      "ftnsep",
                              "ftnsepc",      "ftncn",
                              "aftnsep",      "aftnsepc",
                              "aftncn",       "annotation",
                              "atnid",        "atnauthor",
                              "atnref",       "atntime",
                              "atndate",      "atrfstart",
                              "atrfend",      "bkmkstart",
                              "bkmkend",      "comment",
                              "xe",           "tc",
                              "txe",          "template",
                              "listtable",    "listoverridetable",
                              "revtbl",       "rsidtbl",
                              "filetbl",      "generator",
                              "themedata",    "colorschememapping",
                              "latentstyles", "datastore",
                              "xmlnstbl",     "mmathPr",
                              "nonshppict",   "shp",
                              "shpinst",      "do",
                              "pn",           "pntxta",
                              "pntxtb",       "private",
                              "userprops",    "docvar",
                              "pgdsctbl",     "listpicture",
                              "fchars",       "lchars",
                              "keywords",     "author",
                              "title",        "subject",
                              "operator",     "doccomm",
                              "company",      "category",
                              "hlinkbase",    "buptim",
                              "creatim",      "printim",
                              "revtim"})
            t.emplace(w, WordInfo{Word::Skip});
        // emplace does not overwrite, so a name entered twice would keep its first meaning.
        return t;
    }();
    return table;
}
}
