-- The tables of a Morvelina database: the nine every version has, then the change notes. Text columns are declared TEXT so that "00123"
-- stays text; Yes/No columns are BIT and read back as Boolean. Whole-number columns take a whole
-- number, also one written as text ('1', ' 16760767'), which the column's INTEGER affinity then
-- stores as a number; any other text is refused. The engine runs a CHECK before it converts the
-- value, so the CHECK itself asks whether the text converts to a whole number.
CREATE TABLE Recepty (
  ID TEXT PRIMARY KEY,
  Nazev TEXT,
  Kategorie INTEGER CHECK(typeof(Kategorie) IN ('integer','null') OR typeof(Kategorie)='text' AND typeof(CAST(Kategorie AS NUMERIC))='integer' AND Kategorie=CAST(Kategorie AS NUMERIC)),
  CasovaNarocnost INTEGER CHECK(typeof(CasovaNarocnost) IN ('integer','null') OR typeof(CasovaNarocnost)='text' AND typeof(CAST(CasovaNarocnost AS NUMERIC))='integer' AND CasovaNarocnost=CAST(CasovaNarocnost AS NUMERIC)),
  Narocnost INTEGER CHECK(typeof(Narocnost) IN ('integer','null') OR typeof(Narocnost)='text' AND typeof(CAST(Narocnost AS NUMERIC))='integer' AND Narocnost=CAST(Narocnost AS NUMERIC)),
  Autor TEXT,
  Puvod INTEGER DEFAULT 0 CHECK(typeof(Puvod) IN ('integer','null') OR typeof(Puvod)='text' AND typeof(CAST(Puvod AS NUMERIC))='integer' AND Puvod=CAST(Puvod AS NUMERIC)),
  Hodnoceni INTEGER DEFAULT 0 CHECK(typeof(Hodnoceni) IN ('integer','null') OR typeof(Hodnoceni)='text' AND typeof(CAST(Hodnoceni AS NUMERIC))='integer' AND Hodnoceni=CAST(Hodnoceni AS NUMERIC)),
  PocetOsob INTEGER CHECK(typeof(PocetOsob) IN ('integer','null') OR typeof(PocetOsob)='text' AND typeof(CAST(PocetOsob AS NUMERIC))='integer' AND PocetOsob=CAST(PocetOsob AS NUMERIC)),
  Suroviny TEXT,
  Postup TEXT,
  Poznamka TEXT,
  Obrazek TEXT,
  Vyzkouseno BIT DEFAULT 0 CHECK(Vyzkouseno IN (0,1) OR Vyzkouseno IS NULL),
  Oblibeny BIT DEFAULT 0 CHECK(Oblibeny IN (0,1) OR Oblibeny IS NULL),
  Neprepocitavat BIT DEFAULT 0 CHECK(Neprepocitavat IN (0,1) OR Neprepocitavat IS NULL),
  Datum INTEGER DEFAULT 0 CHECK(typeof(Datum) IN ('integer','null') OR typeof(Datum)='text' AND typeof(CAST(Datum AS NUMERIC))='integer' AND Datum=CAST(Datum AS NUMERIC)),
  Odeslano BIT DEFAULT 0 CHECK(Odeslano IN (0,1) OR Odeslano IS NULL),
  AktualNet BIT DEFAULT 0 CHECK(AktualNet IN (0,1) OR AktualNet IS NULL)
);
CREATE INDEX ReceptyKategorie ON Recepty(Kategorie);
CREATE INDEX ReceptyDatum ON Recepty(Datum);
-- Holds every column of the recipe list, so that listing all recipes reads this index and not
-- the long texts of the table.
CREATE INDEX ReceptySeznam ON Recepty(ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum);

CREATE TABLE Nastaveni (
  NameN TEXT COLLATE NOCASE PRIMARY KEY,
  ValueN TEXT
);

CREATE TABLE NastaveniRoz (
  NameN TEXT COLLATE NOCASE PRIMARY KEY,
  ValueN TEXT
);

CREATE TABLE Konverze (
  Nazev TEXT,
  Kategorie INTEGER DEFAULT 0 CHECK(typeof(Kategorie) IN ('integer','null') OR typeof(Kategorie)='text' AND typeof(CAST(Kategorie AS NUMERIC))='integer' AND Kategorie=CAST(Kategorie AS NUMERIC))
);

CREATE TABLE Sestava (
  Polozka TEXT,
  Lng TEXT,
  Zobrazovat BIT DEFAULT 0 CHECK(Zobrazovat IN (0,1) OR Zobrazovat IS NULL),
  Poradi INTEGER CHECK(typeof(Poradi) IN ('integer','null') OR typeof(Poradi)='text' AND typeof(CAST(Poradi AS NUMERIC))='integer' AND Poradi=CAST(Poradi AS NUMERIC)),
  FBold BIT DEFAULT 0 CHECK(FBold IN (0,1) OR FBold IS NULL),
  FItalic BIT DEFAULT 0 CHECK(FItalic IN (0,1) OR FItalic IS NULL),
  FUnderline BIT DEFAULT 0 CHECK(FUnderline IN (0,1) OR FUnderline IS NULL),
  FAlignment TEXT,
  FColor INTEGER CHECK(typeof(FColor) IN ('integer','null') OR typeof(FColor)='text' AND typeof(CAST(FColor AS NUMERIC))='integer' AND FColor=CAST(FColor AS NUMERIC)),
  FSize INTEGER CHECK(typeof(FSize) IN ('integer','null') OR typeof(FSize)='text' AND typeof(CAST(FSize AS NUMERIC))='integer' AND FSize=CAST(FSize AS NUMERIC)),
  FFont TEXT,
  NovyRadek BIT DEFAULT 0 CHECK(NovyRadek IN (0,1) OR NovyRadek IS NULL)
);

CREATE TABLE Web (
  ID INTEGER CHECK(typeof(ID) IN ('integer','null') OR typeof(ID)='text' AND typeof(CAST(ID AS NUMERIC))='integer' AND ID=CAST(ID AS NUMERIC)),
  Nazev TEXT,
  Odkaz TEXT
);

CREATE TABLE NetRecept (
  NameR TEXT,
  DatumR TEXT
);

CREATE TABLE Ecka (
  E INTEGER CHECK(typeof(E) IN ('integer','null') OR typeof(E)='text' AND typeof(CAST(E AS NUMERIC))='integer' AND E=CAST(E AS NUMERIC)),
  Kategorie INTEGER CHECK(typeof(Kategorie) IN ('integer','null') OR typeof(Kategorie)='text' AND typeof(CAST(Kategorie AS NUMERIC))='integer' AND Kategorie=CAST(Kategorie AS NUMERIC)),
  Popis TEXT
);

CREATE TABLE Jednotky (
  Cislo INTEGER CHECK(typeof(Cislo) IN ('integer','null') OR typeof(Cislo)='text' AND typeof(CAST(Cislo AS NUMERIC))='integer' AND Cislo=CAST(Cislo AS NUMERIC)),
  Zkratka TEXT,
  KlicNazvu TEXT,
  Koeficient TEXT,
  Poznamka TEXT,
  HledText TEXT,
  Skupina INTEGER CHECK(typeof(Skupina) IN ('integer','null') OR typeof(Skupina)='text' AND typeof(CAST(Skupina AS NUMERIC))='integer' AND Skupina=CAST(Skupina AS NUMERIC))
);

-- Every write of a recipe, in order (Poradi, never used twice): the recipe's ID, the kind of
-- change (1 new, 2 changed, 3 deleted) and the time (seconds since 1970, UTC). Earlier builds
-- get it when they open a file (core/RecipeStore.cpp) and older programs leave it alone.
CREATE TABLE ZmenyReceptu (
  Poradi INTEGER PRIMARY KEY AUTOINCREMENT,
  ID TEXT,
  Druh INTEGER,
  Cas INTEGER
);

-- Foods the nutrition values are worked out from, per 100 g (USDA SR24, data/rows/Potraviny.tsv):
-- energy in kcal; protein, fat, saturated fat, carbohydrates, sugars, fibre and salt in grams.
-- NULL where the source gives no value.
CREATE TABLE Potraviny (
  NDB INTEGER PRIMARY KEY,
  Nazev TEXT,
  Energie REAL,
  Bilkoviny REAL,
  Tuky REAL,
  NasyceneTuky REAL,
  Sacharidy REAL,
  Cukry REAL,
  Vlaknina REAL,
  Sul REAL
);

-- Czech names of the foods: the base name, its other written forms ("|" between them), the food,
-- the grams of one piece and the grams of the kitchen measures ("lžíce=10;hrnek=130").
CREATE TABLE PotravinyCesky (
  Nazev TEXT,
  Tvary TEXT,
  NDB INTEGER CHECK(typeof(NDB) IN ('integer','null') OR typeof(NDB)='text' AND typeof(CAST(NDB AS NUMERIC))='integer' AND NDB=CAST(NDB AS NUMERIC)),
  Kus TEXT,
  Miry TEXT,
  Poznamka TEXT
);

-- The user's choices, per wording (folded): for the food words of a line its food (NDB), for a
-- line without its amount the grams of one of that amount (Gramy). NULL leaves it to the tables.
CREATE TABLE VolbyPotravin (
  Zneni TEXT PRIMARY KEY,
  NDB INTEGER CHECK(typeof(NDB) IN ('integer','null') OR typeof(NDB)='text' AND typeof(CAST(NDB AS NUMERIC))='integer' AND NDB=CAST(NDB AS NUMERIC)),
  Gramy REAL
);

-- The nutrition values of each recipe per serving, worked out from its ingredient lines; kept up
-- to date from ZmenyReceptu (the change counter reached is the row of NutricniStav). Only the
-- program writes these two, with bound whole numbers: their columns go without the whole-number
-- check, which made the pass over 100,000 recipes more than twice as slow.
CREATE TABLE NutricniHodnoty (
  ID TEXT PRIMARY KEY,
  Porce INTEGER,
  Hmotnost REAL,
  Energie REAL,
  Bilkoviny REAL,
  Tuky REAL,
  NasyceneTuky REAL,
  Sacharidy REAL,
  Cukry REAL,
  Vlaknina REAL,
  Sul REAL,
  Nezapocteno INTEGER
);
CREATE INDEX NutricniHodnotyEnergie ON NutricniHodnoty(Energie);
-- Kurzor: the last recipe (rowid) of a pass over all of them, NULL when none is running.
CREATE TABLE NutricniStav (
  Poradi INTEGER,
  Kurzor INTEGER
);
