// The recently-used list and the registry file it can be saved to.
#include "archives/cMRU.h"
#include "archives/cRegistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QStringList items(const cMRU& list)
{
    QStringList all;
    // Items are numbered from 1, so the last one is Item(Count()).
    for (int i = 1; i <= list.Count(); ++i)
        all << list.Item(i);
    return all;
}

// Gives each test its own registry file in a temporary folder, so the tests neither see each
// other's keys nor leave any behind.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        cRegistry::nastavitCestuSouboru(m_dir.filePath("registry.ini"));
    }
    // The path is static and outlives the fixture, while the folder is deleted with m_dir; the
    // next user must not be left with a path into it.
    void TearDown() override { cRegistry::nastavitCestuSouboru(QString()); }
    // Only addresses a place under HKEY_CURRENT_USER and creates nothing there. Two objects built
    // with the same section work on the same stored data.
    cRegistry key(const QString& section, const QString& value = QString())
    {
        cRegistry r;
        r.setClassKey(cRegistry::HKEY_CURRENT_USER);
        r.setSectionKey(section);
        r.setValueKey(value);
        return r;
    }
    QTemporaryDir m_dir;
};
}

TEST(RecentList, AddKeepsTheMostRecentFirst)
{
    const struct {
        const char* name;
        int max;
        // For A, B, C, B the list goes A, then B A, then C B A; the second B moves to the front
        // instead of being stored twice, which gives B C A.
        QStringList added, expected;
    } cases[] = {
        {"new items go first", 16, {"A", "B", "C"}, {"C", "B", "A"}},
        {"an item added again moves up", 16, {"A", "B", "C", "B"}, {"B", "C", "A"}},
        {"letter case counts", 16, {"a", "A"}, {"A", "a"}},
        {"a full list drops the last", 2, {"A", "B", "C"}, {"C", "B"}},
        {"no room keeps nothing", 0, {"A"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cMRU list;
        EXPECT_EQ(list.MaxCount(), 16);
        list.setMaxCount(c.max);
        for (const QString& item : c.added)
            list.Add(item);
        EXPECT_EQ(items(list), c.expected);
        // One past the end gives an empty text, also for the list with no room, where this is
        // Item(1).
        EXPECT_EQ(list.Item(list.Count() + 1), QString());
    }
    cMRU three;
    for (const char* item : {"A", "B", "C"})
        three.Add(item);
    // Lowering the limit cuts a list that is already filled, and from its oldest end: C B A
    // becomes C.
    three.setMaxCount(1);
    EXPECT_EQ(items(three), QStringList{"C"});
}

TEST_F(Registry, ListSavedAndLoadedBack)
{
    cMRU list;
    list.setMaxCount(5);
    // Slashes, backslashes, a lone percent sign and a Czech letter must all survive the way
    // through the file.
    for (const char* item : {"/a/TmpZip", "C:\\x\\y", "100 % / půl"})
        list.Add(item);
    cRegistry r = key("Software\\Morvelina\\MRU");
    ASSERT_TRUE(list.Serialise(r));
    // A new list has room for 16, so the 5 checked below can only come from the stored data.
    cMRU back;
    cRegistry again = key("Software\\Morvelina\\MRU");
    ASSERT_TRUE(back.DeSerialise(again));
    EXPECT_EQ(items(back), items(list));
    EXPECT_EQ(back.MaxCount(), 5);

    // A stored count that is no number fails; a missing list loads empty with room for 16.
    r.setValueKey("Count");
    r.setValueType(cRegistry::REG_SZ);
    // r still points to the section the list was saved in, so this replaces the good count with a
    // word.
    ASSERT_TRUE(r.setValue(QStringLiteral("tři")));
    cMRU broken;
    EXPECT_FALSE(broken.DeSerialise(r));
    cRegistry none = key("Software\\Nikdo");
    cMRU empty;
    ASSERT_TRUE(empty.DeSerialise(none));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.MaxCount(), 16);
}

TEST_F(Registry, ValuesKeysAndErrors)
{
    // Set before the table runs, because its second case expands this variable.
    qputenv("MORVELINA_TEST_DIR", "/tmp/mv");
    cRegistry r = key("Software\\Test", "Cesta");
    // Setting the keys on the object doesn't create the key; it exists only after something is
    // written.
    EXPECT_FALSE(r.KeyExists());
    r.setDefault(QStringLiteral("výchozí"));
    EXPECT_EQ(r.Value(), QVariant(QStringLiteral("výchozí"))); // nothing there yet

    const struct {
        const char* name;
        // type is what the write asks for, storedType what is reported afterwards. They differ
        // where the content decides: a %NAME% pair turns REG_SZ into REG_EXPAND_SZ, and "50 %",
        // with no pair, goes the other way.
        int type;
        QVariant written, read;
        int storedType;
    } cases[] = {
        {"text", cRegistry::REG_SZ, QStringLiteral("ahoj"), QStringLiteral("ahoj"), cRegistry::REG_SZ},
        {"references expand", cRegistry::REG_SZ, QStringLiteral("%MORVELINA_TEST_DIR%\\x"), QStringLiteral("/tmp/mv\\x"),
         cRegistry::REG_EXPAND_SZ},
        {"one percent stays text", cRegistry::REG_EXPAND_SZ, QStringLiteral("50 %"), QStringLiteral("50 %"),
         cRegistry::REG_SZ},
        {"number", cRegistry::REG_DWORD, 123456, 123456, cRegistry::REG_DWORD},
        {"big-endian type writes a number", cRegistry::REG_DWORD_BIG_ENDIAN, -2, -2, cRegistry::REG_DWORD},
        {"bytes", cRegistry::REG_BINARY, QByteArray("\x00\x01\xFF", 3), QByteArray("\x00\x01\xFF", 3),
         cRegistry::REG_BINARY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.setValueType(c.type);
        ASSERT_TRUE(r.setValue(c.written));
        // Clears the type used for writing, so that ValueType() below can't just return what the
        // test has set.
        r.setValueType(0);
        EXPECT_EQ(r.Value(), c.read);
        EXPECT_EQ(r.ValueType(), c.storedType);
    }
    EXPECT_TRUE(r.KeyExists());
    r.setValueType(cRegistry::REG_DWORD);
    EXPECT_TRUE(r.setValue(QStringLiteral("no number"))); // writes nothing, and is no error
    r.setValueType(0);
    // The bytes of the last table case are still there, which shows that the refused text didn't
    // overwrite them.
    EXPECT_EQ(r.Value(), QVariant(QByteArray("\x00\x01\xFF", 3)));

    r.setValueType(cRegistry::REG_BINARY);
    EXPECT_FALSE(r.setValue(QStringLiteral("no bytes")));
    EXPECT_EQ(r.PosledniChyba().cislo, 26001);
    EXPECT_TRUE(r.PosledniChyba().popis.isEmpty());
    // A type the class doesn't handle fails with another number than content that doesn't fit its
    // type, and PosledniChyba() then describes this later failure.
    r.setValueType(9);
    EXPECT_FALSE(r.setValue(QStringLiteral("x")));
    EXPECT_EQ(r.PosledniChyba().cislo, 0x800469A9);
    EXPECT_TRUE(r.PosledniChyba().zdroj.endsWith(".cRegistry"));

    // Keys: parents are created on the way, enumeration, deletion.
    cRegistry child = key("Software\\Test\\Dítě", "v/1");
    child.setValueType(cRegistry::REG_SZ);
    ASSERT_TRUE(child.setValue(QStringLiteral("x")));
    QStringList names;
    int count = -1;
    ASSERT_TRUE(r.EnumerateSections(names, count));
    EXPECT_EQ(names, QStringList{QStringLiteral("Dítě")});
    // The same list is passed again and holds just "v/1" afterwards, so enumeration replaces the
    // earlier content and doesn't append to it. The slash stays part of the value's name.
    ASSERT_TRUE(child.EnumerateValues(names, count));
    EXPECT_EQ(names, QStringList{"v/1"});
    EXPECT_EQ(count, 1);
    // Deletion has to go from the bottom up: the child key first, then its parent.
    EXPECT_FALSE(r.DeleteKey()); // it has a sub-key
    EXPECT_TRUE(child.DeleteValue());
    EXPECT_FALSE(child.DeleteValue());
    EXPECT_TRUE(child.DeleteKey());
    // Values don't block deletion as sub-keys do. Cesta was never deleted, yet the key goes and
    // the enumeration below finds 0 values.
    EXPECT_TRUE(r.DeleteKey());
    EXPECT_FALSE(r.KeyExists());
    // Enumerating a key that no longer exists succeeds with a count of 0.
    ASSERT_TRUE(r.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);

    // No class key is set here, so there is no root to create the section under.
    cRegistry unknownRoot;
    unknownRoot.setSectionKey("X");
    EXPECT_FALSE(unknownRoot.CreateKey());
    EXPECT_EQ(unknownRoot.PosledniChyba().cislo, 26001);
}

TEST_F(Registry, FileAssociations)
{
    cRegistry r;
    EXPECT_FALSE(r.CreateAdditionalEXEAssociations("Morvelina.Balicek", {"a", "b", "c", "d"}));
    EXPECT_EQ(r.PosledniChyba().cislo, 0x800469AC);
    r.setClassKey(cRegistry::HKEY_CLASSES_ROOT);
    // Refused while the class Morvelina.Balicek doesn't exist; a list of the same shape is
    // accepted below, once CreateEXEAssociation has made it.
    EXPECT_FALSE(r.CreateAdditionalEXEAssociations("Morvelina.Balicek", {"a", "b", "c"}));
    EXPECT_EQ(r.PosledniChyba().cislo, 0x800469AD);
    QStringList names;
    int count = 0;
    // Moves to the top of HKEY_CLASSES_ROOT, where any key left by the two refused calls would be
    // listed.
    r.setSectionKey(QString());
    r.EnumerateSections(names, count);
    EXPECT_TRUE(names.isEmpty()); // nothing was written

    // The extension is passed without its dot and stored as the key ".mvf", whose value names the
    // class; the commands and the icon hang under the class.
    ASSERT_TRUE(r.CreateEXEAssociation("/opt/morvelina/morvelina", "Morvelina.Balicek", QStringLiteral("Balíček receptů"),
                                       "mvf", QString(), true, QString(), false, QString(), false, QString(), 0));
    const struct {
        QString section, value;
    } expected[] = {
        {".mvf", "Morvelina.Balicek"},
        {"Morvelina.Balicek", QStringLiteral("Balíček receptů")},
        {"Morvelina.Balicek\\shell\\open", "&Open"},
        {"Morvelina.Balicek\\shell\\open\\command", "\"/opt/morvelina/morvelina\" \"%1\""},
        {"Morvelina.Balicek\\shell\\print\\command", "\"/opt/morvelina/morvelina\" /p \"%1\""},
        {"Morvelina.Balicek\\DefaultIcon", "\"/opt/morvelina/morvelina\",0"},
    };
    for (const auto& e : expected) {
        // A fresh object without a value key reads the default value of the section. The "%1" in
        // the commands has a single percent sign, so it comes back unexpanded.
        cRegistry read;
        read.setClassKey(cRegistry::HKEY_CLASSES_ROOT);
        read.setSectionKey(e.section);
        EXPECT_EQ(read.Value().toString(), e.value) << e.section.toStdString();
    }
    // The three strings are the verb, its menu text and its command. "import" becomes the key
    // shell\import, and the command lands in the command key below it.
    ASSERT_TRUE(r.CreateAdditionalEXEAssociations("Morvelina.Balicek", {"import", "&Importovat", "morvelina -i \"%1\""}));
    cRegistry verb;
    verb.setClassKey(cRegistry::HKEY_CLASSES_ROOT);
    verb.setSectionKey("Morvelina.Balicek\\shell\\import\\command");
    EXPECT_EQ(verb.Value().toString(), "morvelina -i \"%1\"");
}
