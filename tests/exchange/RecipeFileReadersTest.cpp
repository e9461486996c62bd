// Paprika archives and schema.org recipe files: a Mac archive with its resource forks and
// decomposed names, members that are no gzip or no JSON, servings as free text, JSON files with
// a list or "@graph", Nextcloud Cookbook folders and zip archives with their pictures, and the
// recognition of each by its content.
#include "ExchangeSupport.h"

#include "formats/PaprikaReader.h"
#include "formats/RecipeArchives.h"
#include "formats/RecipeFiles.h"
#include "formats/SchemaFileReader.h"
#include "archives/cZip.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

namespace {
// Gives the text as UTF-8 bytes, so expectations can compare it with the plain literals of this
// source and print it readably when they fail.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Packs the whole input with a single deflate call. That works only because the output buffer is
// sized for the worst case beforehand, so Z_FINISH has to end in Z_STREAM_END; any other result
// fails the expectation.
QByteArray gzip(const QByteArray& data)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper.
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))) + 32, '\0');
    // zlib declares its input pointer without const by default; deflate only reads from it, so the
    // cast does not let the caller's data change.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // The buffer was larger than needed; without this cut the unused zero bytes would follow the
    // gzip trailer.
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// A small picture of one colour. Tests use different colours so that the encoded bytes tell which
// picture a reader picked.
QByteArray jpeg(const QColor& colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    return bytes;
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A zip archive as a Mac's archiver writes it: names as raw bytes, without the UTF-8 flag. The
// zip library flags every name that is not ASCII, so the names are written as ASCII of the same
// length first and then put in place in the file's bytes.
void rawZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& members)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    QList<QPair<QByteArray, QByteArray>> names; // stand-in, real name
    for (const auto& [name, data] : members) {
        QByteArray standIn = name;
        // The cast matters where char is signed: a byte such as 0xCC would be negative there and
        // never reach 0x80. "Rohli\xcc\x81ky" becomes "Rohli~~ky", one tilde for each byte.
        for (char& c : standIn)
            if (static_cast<uchar>(c) >= 0x80)
                c = '~';
        if (standIn != name)
            names.append({standIn, name});
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The members must therefore stay alive and unchanged until then, which the
        // reference parameter ensures.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        ASSERT_GE(zip_file_add(archive, standIn.constData(), source, ZIP_FL_ENC_GUESS), 0);
    }
    // libzip writes the file on closing, so the bytes can be read back and patched only after
    // this.
    ASSERT_EQ(zip_close(archive), 0);
    QByteArray bytes = ReadAll(path);
    // Longer names first: a shorter one may be part of them.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [standIn, name] : names) {
        // With "Rohli~~ky.paprikarecipe" put in place first, the longer
        // "__MACOSX/._Rohli~~ky.paprikarecipe" would no longer be found and this assertion would
        // stop the helper.
        ASSERT_TRUE(bytes.contains(standIn));
        // Replaces every occurrence, since a zip holds each name twice: in the member's local
        // header and in the central directory. Equal lengths keep the stored sizes and offsets
        // valid, and the checksums cover the data, not the names.
        bytes.replace(standIn, name);
    }
    WriteAll(path, bytes);
}

// A zip archive of a folder's tree, by the program's own zip writer.
void zipFolder(const QString& folder, const QString& path)
{
    cZip zip;
    zip.setZipFile(path);
    zip.setBasePath(folder);
    zip.setStoreFolderNames(true);
    // The cookbook's recipes lie in folders below the base folder, so the top level alone would
    // give an archive without them.
    zip.setRecurseSubDirs(true);
    zip.AddFileSpec(QStringLiteral("*"));
    zip.Zip();
    ASSERT_TRUE(zip.Success());
}

// Collects what one run of a reader delivers: its final state, the recipes in the order they were
// handed over, and the refusals flattened to text so that a test can compare them as one string.
struct Read {
    StavCteni stav = StavCteni::Nelze;
    QVector<ReceptZeSouboru> recipes;
    QStringList refused; // "member: reason"
    QStringList names() const
    {
        QStringList n;
        for (const ReceptZeSouboru& r : recipes)
            n << r.recept.nazev;
        return n;
    }
};

// Runs either reader through the same function pointer type. The reader hands over recipes and
// refusals one at a time through the two callbacks, which fill the local result by reference; they
// are therefore valid only during the call.
Read readWith(StavCteni (*reader)(const QString&, const QString&, const PrijemReceptu&, const PrijemOdmitnuti&),
              const QString& path)
{
    Read r;
    r.stav = reader(
        path, QString(), [&](ReceptZeSouboru&& x) { r.recipes.append(std::move(x)); },
        [&](OdmitnutyZaznam&& o) { r.refused << o.polozka + QStringLiteral(": ") + o.duvod; });
    return r;
}

// Returns the first recipe of that name, or null when there is none. The pointer leads into the
// vector of the given Read, so callers keep that Read in a named variable for as long as they use
// the recipe.
const ReceptZeSouboru* find(const Read& r, const QString& name)
{
    for (const ReceptZeSouboru& x : r.recipes)
        if (x.recept.nazev == name)
            return &x;
    return nullptr;
}

class RecipeFileReaders : public ExchangeFixture {
protected:
    // A Paprika record with the fields a real one has.
    static QJsonObject paprika(const QString& name)
    {
        // Defaults that the tests override field by field. The empty total time leaves 15 minutes
        // plus 1 hour, or 75, as the time; the blank lines in ingredients and directions must not
        // become entries of their own.
        return QJsonObject{{"uid", "5D3E0F0A-1111-4C1B-9B0E-0A0B0C0D0E0F"},
                           {"name", name},
                           {"ingredients", "500 g mouky\n1 kostka droždí\n\n250 ml mléka"},
                           {"directions", "Vypracujeme těsto.\n\nNecháme kynout.\nPečeme."},
                           {"servings", "4"},
                           {"prep_time", "15 mins"},
                           {"cook_time", "1 hr"},
                           {"total_time", ""},
                           {"categories", QJsonArray{"Pečivo", "Snídaně"}},
                           {"source", "Babička"},
                           {"source_url", "https://example.org/rohliky"},
                           {"notes", "Nejlepší čerstvé."},
                           {"nutritional_info", ""},
                           {"rating", 5},
                           {"photo", ""},
                           {"photo_data", QJsonValue::Null}};
    }
};
}

// Every member takes one of three ways: read as a recipe, refused with a reason, or passed over
// silently. The expected strings also fix the order, which is that of the members in the archive.
TEST_F(RecipeFileReaders, APaprikaArchiveFromAMacReadsEveryRecordAndRefusesTheDamagedOnes)
{
    const QByteArray picture = jpeg(Qt::darkYellow);
    QJsonObject rolls = paprika(QStringLiteral("Rohlíky\n")); // names end in a line break
    // This yield is not a bare number, so its wording has to survive in vytezek; the other record
    // keeps "4", which becomes porce.
    rolls["servings"] = "about 20 rolls";
    // Mixes both kinds of line break and ends in one; the note is expected with "\r\n" throughout
    // and no empty line.
    rolls["nutritional_info"] = "Kalorie: 120\r\nTuky: 3 g\n";
    rolls["photo"] = "5D3E0F0A-1111-4C1B-9B0E-0A0B0C0D0E0F.jpg";
    rolls["photo_data"] = QString::fromLatin1(picture.toBase64());
    QJsonObject dumplings = paprika(QString::fromUtf8("Knedli\xcc\x81ky")); // decomposed in the record too
    dumplings["total_time"] = "1 hr 10 mins";                               // wins over prep plus cook
    dumplings["photo"] = "";
    // Picture data without a picture name, to make the reader find a name elsewhere in the record.
    dumplings["photo_data"] = QString::fromLatin1(jpeg(Qt::white).toBase64());
    QJsonObject nameless = paprika(QString());
    // Removes the key itself, so the record has no name at all rather than an empty one.
    nameless.remove("name");

    // Member names as a Mac writes them: decomposed UTF-8 ("i" and a combining acute) with no flag.
    const QByteArray rohliky = "Rohli\xcc\x81ky.paprikarecipe";
    const QByteArray knedliky = "Knedli\xcc\x81ky.paprikarecipe";
    const QString archive = path("Recepty.paprikarecipes");
    // Nine members: two good records, first and last, four that are refused, and three that must
    // leave no trace, namely both "._" files and notes.txt. The resource fork is given its length
    // explicitly because it begins with a zero byte, which would end a C string at once.
    rawZip(archive, {{rohliky, gzip(json(rolls))},
                     {"__MACOSX/._" + rohliky, QByteArray("\x00\x05\x16\x07 Mac OS X resource fork", 28)},
                     {"._" + knedliky, "AppleDouble"},
                     {"Plain.paprikarecipe", json(paprika("Plain"))},              // not gzip
                     {"Half.paprikarecipe", gzip(json(paprika("Half"))).left(40)}, // cut short
                     {"Text.paprikarecipe", gzip("this is no JSON")},
                     {"Bezejmenny\xcc\x81.paprikarecipe", gzip(json(nameless))},
                     {"notes.txt", "not a recipe"},
                     {knedliky, gzip(json(dumplings))}});
    const QByteArray bytes = ReadAll(archive);
    // The file must begin with a local file header for the next check to look at the right byte.
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The flags take bytes 6 and 7 of the header, low byte first, so bit 11 is bit 3 of byte 7, or
    // 0x08. The first member has a name outside ASCII, the case in which libzip would otherwise
    // set the flag.
    EXPECT_EQ(static_cast<uchar>(bytes[7]) & 0x08, 0); // general purpose flag bit 11: no UTF-8 flag

    const Read r = readWith(CteniPaprika, archive);
    EXPECT_EQ(r.stav, StavCteni::Precteno);
    EXPECT_EQ(s(r.names().join('|')), "Rohlíky|Knedlíky"); // composed, without the line break
    // A record that is no gzip and one cut short get the same reason. The member names are
    // reported composed as well: "y" and the combining acute come out as "ý".
    EXPECT_EQ(s(r.refused.join('|')), "Plain.paprikarecipe: bad-gzip|Half.paprikarecipe: bad-gzip|"
                                      "Text.paprikarecipe: bad-json|Bezejmenný.paprikarecipe: no-title");

    const ReceptZeSouboru& a = r.recipes[0];
    EXPECT_EQ(s(a.recept.suroviny.join('|')), "500 g mouky|1 kostka droždí|250 ml mléka");
    EXPECT_EQ(s(a.recept.postup.join('|')), "Vypracujeme těsto.|Necháme kynout.|Pečeme.");
    EXPECT_EQ(s(a.vytezek), "about 20 rolls");
    EXPECT_EQ(a.recept.minuty, 75); // prep 15 mins plus cook 1 hr
    EXPECT_EQ(s(a.recept.kategorie.join('|')), "Pečivo|Snídaně");
    // The note is put together from the notes, the nutrition text, the source and its address, in
    // this order.
    EXPECT_EQ(s(a.poznamka), "Nejlepší čerstvé.\r\nKalorie: 120\r\nTuky: 3 g\r\nBabička\r\nhttps://example.org/rohliky");
    // The decoded bytes must equal the original exactly, so the picture may not be encoded anew on
    // the way.
    EXPECT_EQ(a.obrazekData, picture);
    EXPECT_EQ(s(a.obrazekNazev), "5D3E0F0A-1111-4C1B-9B0E-0A0B0C0D0E0F.jpg");

    const ReceptZeSouboru& b = r.recipes[1];
    EXPECT_EQ(b.recept.porce, 4);
    EXPECT_TRUE(b.vytezek.isEmpty()); // "4" is a number of servings
    // 1 hr 10 mins is 70; prep plus cook would have given 75.
    EXPECT_EQ(b.recept.minuty, 70);
    // No picture name in the record: the record's identifier names it.
    EXPECT_EQ(s(b.obrazekNazev), "5D3E0F0A-1111-4C1B-9B0E-0A0B0C0D0E0F.jpg");
    EXPECT_TRUE(b.obrazekData.startsWith("\xFF\xD8\xFF"));
}

// Checks reading and recognition separately, because they may differ: a damaged archive is still
// recognised as Paprika's although it cannot be read.
TEST_F(RecipeFileReaders, PaprikaFilesOfEveryKindAndTheirRecognition)
{
    // A single record on its own, an archive under another name, a zip of something else,
    // a damaged archive, a missing file.
    WriteAll(path("one.paprikarecipe"), gzip(json(paprika("Jeden"))));
    rawZip(path("renamed.zip"), {{"Dva.paprikarecipe", gzip(json(paprika("Dva")))}});
    rawZip(path("other.zip"), {{"readme.txt", "hello"}});
    // Has the signature of a zip but nothing that a zip library could open, so it separates
    // recognition from reading.
    WriteAll(path("damaged.paprikarecipes"), QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    const struct {
        const char* file;
        StavCteni stav;
        const char* names;
        bool recognised;
    } cases[] = {{"one.paprikarecipe", StavCteni::Precteno, "Jeden", true},
                 {"renamed.zip", StavCteni::Precteno, "Dva", true},
                 {"other.zip", StavCteni::JinyFormat, "", false},
                 {"damaged.paprikarecipes", StavCteni::Nelze, "", true},
                 {"missing.paprikarecipes", StavCteni::Nelze, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read r = readWith(CteniPaprika, path(c.file));
        EXPECT_EQ(r.stav, c.stav);
        EXPECT_EQ(s(r.names().join('|')), c.names);
        // A file that fails as a whole is reported by its state alone, never as a refused record.
        EXPECT_TRUE(r.refused.isEmpty());
        const FormatReceptu* f = RozpoznaniFormatu(path(c.file));
        // No format at all and a format of another code both count as not recognised; the null
        // check must come first.
        EXPECT_EQ(f && QLatin1String(f->kod) == QLatin1String("PAP"), c.recognised);
    }
}

TEST_F(RecipeFileReaders, GzipDataIsUnpackedOnlyUpToTheLimit)
{
    // A megabyte of zeros packs into less than 4096 bytes, so the packed size says nothing about
    // the memory unpacking needs.
    const QByteArray big(1024 * 1024, '\0');
    const QByteArray packed = gzip(big);
    ASSERT_LT(packed.size(), 4096);
    QByteArray out;
    EXPECT_EQ(RozbaleniGzip(packed, out, 1000), Rozbaleni::PrilisVelky);
    // Going over the limit leaves no partial text behind.
    EXPECT_TRUE(out.isEmpty());
    // The limit is inclusive: data of exactly that size are still unpacked.
    EXPECT_EQ(RozbaleniGzip(packed, out, big.size()), Rozbaleni::Rozbaleno);
    EXPECT_EQ(out, big);
    // Two gzip members one after the other are one text; trailing bytes of no member are ignored.
    EXPECT_EQ(RozbaleniGzip(gzip("ab") + gzip("cd") + "\n", out, 100), Rozbaleni::Rozbaleno);
    EXPECT_EQ(out, "abcd");
    // Data that do not start as gzip get a result different from gzip data that are damaged.
    EXPECT_EQ(RozbaleniGzip("{\"name\":\"x\"}", out, 100), Rozbaleni::NeniGzip);
    // The last eight bytes of a gzip member are its checksum and length. All the compressed data
    // are present here, yet the missing trailer must still count as damage.
    EXPECT_EQ(RozbaleniGzip(packed.left(packed.size() - 8), out, big.size()), Rozbaleni::Poskozeny);
}

TEST_F(RecipeFileReaders, SchemaJsonFilesAsObjectListAndGraph)
{
    // The total time is 0 days, 1 hour and 15 minutes, or 75 minutes, against 10 for the
    // preparation, so the result shows which of the two was used.
    const QJsonObject bread{{"@context", "https://schema.org"},
                            {"@type", "Recipe"},
                            {"name", "Chléb"},
                            {"recipeYield", "2 loaves"},
                            {"prepTime", "PT10M"},
                            {"totalTime", "P0DT1H15M"},
                            {"recipeIngredient", QJsonArray{"1 kg mouky", "20 g soli"}},
                            {"recipeInstructions", QJsonArray{QJsonObject{{"@type", "HowToStep"}, {"text", "Zaděláme."}},
                                                              QJsonObject{{"@type", "HowToStep"}, {"text", "Pečeme."}}}},
                            {"author", QJsonObject{{"@type", "Person"}, {"name", "Pekař"}}},
                            {"recipeCategory", "Pečivo"},
                            {"description", "<p>Kváskový &amp; voňavý</p>"}};
    // The variants of the same fields: a list of types, a yield as number and text together,
    // instructions as one string, and an author given only as a reference.
    QJsonObject soup{{"@type", QJsonArray{"Recipe", "NewsArticle"}},
                     {"name", "Polévka"},
                     {"recipeYield", QJsonArray{4, "4 servings"}},
                     {"recipeIngredient", QJsonArray{"voda"}},
                     {"recipeInstructions", "Uvaříme."},
                     {"author", QJsonObject{{"@id", "#kuchar"}}}};
    // The person stands after the recipe that refers to it, so the reference can be resolved only
    // with the whole graph at hand. The web page in it is no recipe and is passed over without a
    // refusal.
    const QJsonObject graph{{"@context", "https://schema.org"},
                            {"@graph",
                             QJsonArray{QJsonObject{{"@type", "WebPage"}, {"name", "Stránka"}}, soup,
                                        QJsonObject{{"@type", "Person"}, {"@id", "#kuchar"}, {"name", "Kuchař"}}}}};
    WriteAll(path("bread.json"), "\xEF\xBB\xBF" + json(bread)); // with a byte-order mark
    // The middle recipe has no name; it is refused while its neighbours on both sides are still
    // read.
    WriteAll(path("list.json"), QJsonDocument(QJsonArray{bread, QJsonObject{{"@type", "Recipe"}}, soup}).toJson());
    WriteAll(path("graph.json"), json(graph));
    // Commas after the last element of the list and of the object are not valid JSON and
    // QJsonDocument rejects them; the reader is expected to cope.
    WriteAll(path("trailing.json"), "{\"@type\": \"Recipe\", \"name\": \"Čaj\", \"recipeIngredient\": [\"čaj\",],}");
    // Ends before the value. It is still recognised as a recipe file, so the fault is reported as
    // a refused record and not as another format.
    WriteAll(path("broken.json"), "{\"@type\": \"Recipe\", \"name\": ");
    WriteAll(path("other.json"), "{\"type\": \"FeatureCollection\"}");
    const struct {
        const char* file;
        StavCteni stav;
        const char* names;
        const char* refused;
        bool recognised;
    } cases[] = {{"bread.json", StavCteni::Precteno, "Chléb", "", true},
                 {"list.json", StavCteni::Precteno, "Chléb|Polévka", "list.json: no-title", true},
                 {"graph.json", StavCteni::Precteno, "Polévka", "", true},
                 {"trailing.json", StavCteni::Precteno, "Čaj", "", true},
                 {"broken.json", StavCteni::Precteno, "", "broken.json: bad-json", true},
                 {"other.json", StavCteni::JinyFormat, "", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read r = readWith(CteniSchematu, path(c.file));
        EXPECT_EQ(r.stav, c.stav);
        EXPECT_EQ(s(r.names().join('|')), c.names);
        EXPECT_EQ(s(r.refused.join('|')), c.refused);
        const FormatReceptu* f = RozpoznaniFormatu(path(c.file));
        EXPECT_EQ(f && QLatin1String(f->kod) == QLatin1String("SCH"), c.recognised);
    }

    const Read r = readWith(CteniSchematu, path("list.json"));
    const ReceptZeSouboru* chleb = find(r, QStringLiteral("Chléb"));
    ASSERT_NE(chleb, nullptr);
    EXPECT_EQ(chleb->recept.minuty, 75); // totalTime wins over prepTime
    // "2 loaves" gives both a number of servings and the text, as the number alone would lose the
    // word.
    EXPECT_EQ(chleb->recept.porce, 2);
    EXPECT_EQ(s(chleb->vytezek), "2 loaves");
    EXPECT_EQ(s(chleb->recept.postup.join('|')), "Zaděláme.|Pečeme.");
    EXPECT_EQ(s(chleb->recept.autor), "Pekař");
    // The tags are stripped and the entity decoded.
    EXPECT_EQ(s(chleb->poznamka), "Kváskový & voňavý");
    EXPECT_TRUE(chleb->obrazekData.isEmpty());
    const Read graphRead = readWith(CteniSchematu, path("graph.json"));
    const ReceptZeSouboru* polevka = find(graphRead, QStringLiteral("Polévka"));
    ASSERT_NE(polevka, nullptr);
    EXPECT_EQ(s(polevka->recept.autor), "Kuchař"); // the reference inside the graph followed
    EXPECT_EQ(polevka->recept.porce, 4);
    // "4 servings" says no more than the number 4, so no free text is kept.
    EXPECT_TRUE(polevka->vytezek.isEmpty());
}

// One tree is read from three starting points, which must give the same recipes and refusals apart
// from the folder added after zipping.
TEST_F(RecipeFileReaders, ANextcloudCookbookExportAsFolderAndAsZip)
{
    const QByteArray full = jpeg(Qt::red), thumb = jpeg(Qt::blue), tea = jpeg(Qt::green);
    // The cookbook's folder as the cloud's download packs it: "Recipes/<recipe>/recipe.json".
    const QString root = path("cloud/Recipes");
    // Creates the recipe's folder before writing, since the file cannot be created in a folder
    // that does not exist.
    auto recipe = [&](const QString& folder, const QByteArray& text) {
        QDir().mkpath(root + "/" + folder);
        WriteAll(root + "/" + folder + "/recipe.json", text);
    };
    recipe(QStringLiteral("Guláš"),
           json({{"@context", "http://schema.org"},
                 {"@type", "Recipe"},
                 {"id", "1042"},
                 {"name", "Guláš"},
                 {"image", "https://cloud.example/index.php/apps/cookbook/recipes/1042/image?size=full"},
                 {"recipeYield", 4},
                 {"totalTime", "PT1H30M0S"},
                 {"recipeCategory", "Hlavní jídla"},
                 {"keywords", "hovězí,cibule"},
                 {"recipeIngredient", QJsonArray{"500 g masa", "2 cibule"}},
                 {"recipeInstructions", QJsonArray{"Dusíme.", "Podáváme."}},
                 {"url", "https://example.org/gulas"}}));
    // Thumbnails are written both before and after the full picture, and the record's own image is
    // a web address, so neither writing order nor that field points to the right file.
    WriteAll(root + "/Guláš/thumb.jpg", thumb);
    WriteAll(root + "/Guláš/full.jpg", full);
    WriteAll(root + "/Guláš/thumb16.jpg", thumb);
    recipe(QStringLiteral("Čaj"), json({{"@type", "Recipe"}, {"name", "Čaj"}, {"recipeYield", "1 hrnek"}}));
    WriteAll(root + "/Čaj/photo.png", QByteArray()); // an empty file is no picture
    // There is no full.jpg here; the other picture of the folder that has content has to serve.
    WriteAll(root + "/Čaj/cup.jpg", tea);
    recipe(QStringLiteral("Rozbitý"), "{ \"name\": ");
    recipe(QStringLiteral("Bez receptu"), json({{"@type", "HowTo"}, {"name", "Nic"}}));
    // A folder with a picture but no recipe.json yields neither a recipe nor a refusal.
    QDir().mkpath(root + "/Prázdná");
    WriteAll(root + "/Prázdná/full.jpg", full);
    // Packed before the folder with the link is added, which is why the zip is expected to hold
    // one recipe fewer.
    zipFolder(path("cloud"), path("cookbook.zip"));
    // A picture by a link leads out of the export: never read.
    QDir().mkpath(root + "/Odkaz");
    WriteAll(root + "/Odkaz/recipe.json", json({{"@type", "Recipe"}, {"name", "Odkaz"}}));
    ASSERT_TRUE(QFile::link(path("elsewhere.jpg"), root + "/Odkaz/full.jpg"));
    // The link's target is a real picture, so an empty result further down cannot be put down to a
    // dangling link.
    WriteAll(path("elsewhere.jpg"), jpeg(Qt::black));

    for (const QString& source : {root, path("cloud"), path("cookbook.zip")}) {
        SCOPED_TRACE(s(source));
        const FormatReceptu* f = RozpoznaniFormatu(source);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->kod, "SCH");
        const Read r = readWith(CteniSchematu, source);
        EXPECT_EQ(r.stav, StavCteni::Precteno);
        QStringList names = r.names();
        // The order in which folders are listed is not fixed, so both lists are sorted. QString
        // compares code units, which puts "Č" after "G" and "O".
        names.sort();
        EXPECT_EQ(s(names.join('|')), source.endsWith(".zip") ? "Guláš|Čaj" : "Guláš|Odkaz|Čaj");
        QStringList refused = r.refused;
        refused.sort();
        // In folders and zip alike a refusal names the recipe's folder, since every file in it is
        // called recipe.json.
        EXPECT_EQ(s(refused.join('|')), "Bez receptu: no-recipe|Rozbitý: bad-json");

        const ReceptZeSouboru* gulas = find(r, QStringLiteral("Guláš"));
        ASSERT_NE(gulas, nullptr);
        EXPECT_EQ(gulas->obrazekData, full); // full.jpg, not a thumbnail
        // The picture is named after the recipe, without its accents, and not after the file
        // full.jpg.
        EXPECT_EQ(s(gulas->obrazekNazev), "Gulas.jpg");
        EXPECT_EQ(s(gulas->recept.obrazek), "Gulas.jpg");
        EXPECT_EQ(gulas->recept.porce, 4);
        EXPECT_EQ(gulas->recept.minuty, 90);
        EXPECT_EQ(s(gulas->recept.suroviny.join('|')), "500 g masa|2 cibule");
        EXPECT_EQ(s(gulas->recept.postup.join('|')), "Dusíme.|Podáváme.");
        EXPECT_EQ(s(gulas->recept.kategorie.join('|')), "Hlavní jídla");
        EXPECT_EQ(s(gulas->recept.klicovaSlova.join('|')), "hovězí|cibule");
        EXPECT_EQ(s(gulas->poznamka), "https://example.org/gulas");
        const ReceptZeSouboru* caj = find(r, QStringLiteral("Čaj"));
        ASSERT_NE(caj, nullptr);
        EXPECT_EQ(caj->obrazekData, tea);
        EXPECT_EQ(s(caj->obrazekNazev), "Caj.jpg");
        EXPECT_EQ(s(caj->vytezek), "1 hrnek");
        // Present only in the two folder sources; the list of names above has already checked
        // where it must appear.
        if (const ReceptZeSouboru* odkaz = find(r, QStringLiteral("Odkaz"))) {
            EXPECT_TRUE(odkaz->obrazekData.isEmpty());
        }
    }
}

// Accents are dropped, while separators and characters such as ":" or "*" give way to at most one
// space. Dots and spaces at either end disappear, so "../../etc/passwd" cannot lead out of a
// folder, and a name with nothing left becomes "recept".
TEST_F(RecipeFileReaders, SafeFileNames)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"Guláš", "Gulas"},
                 {"Čaj: černý/zelený", "Caj cerny zeleny"},
                 {"../../etc/passwd", "etc passwd"},
                 {"Salát „po domácku“", "Salat po domacku"},
                 {"Mac & cheese (2x)", "Mac & cheese (2x)"},
                 {"  .skrytý. ", "skryty"},
                 {"", "recept"},
                 {"***", "recept"},
                 {"C:\\Windows\\x", "C Windows x"}};
    for (const auto& c : cases)
        EXPECT_EQ(s(BezpecnyNazevSouboru(QString::fromUtf8(c.text))), c.name) << c.text;
    // Long names are cut: of 200 letters 60 remain.
    EXPECT_EQ(BezpecnyNazevSouboru(QString(200, QLatin1Char('a'))).size(), 60);
}
