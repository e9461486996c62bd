-- The nine tables of a Morvelina database. Text columns are declared TEXT so that "00123"
-- stays text; Yes/No columns are BIT and read back as Boolean; whole-number columns refuse text.
CREATE TABLE Recepty (
  ID TEXT PRIMARY KEY,
  Nazev TEXT,
  Kategorie INTEGER CHECK(typeof(Kategorie) IN ('integer','null')),
  CasovaNarocnost INTEGER CHECK(typeof(CasovaNarocnost) IN ('integer','null')),
  Narocnost INTEGER CHECK(typeof(Narocnost) IN ('integer','null')),
  Autor TEXT,
  Puvod INTEGER DEFAULT 0 CHECK(typeof(Puvod) IN ('integer','null')),
  Hodnoceni INTEGER DEFAULT 0 CHECK(typeof(Hodnoceni) IN ('integer','null')),
  PocetOsob INTEGER CHECK(typeof(PocetOsob) IN ('integer','null')),
  Suroviny TEXT,
  Postup TEXT,
  Poznamka TEXT,
  Obrazek TEXT,
  Vyzkouseno BIT DEFAULT 0 CHECK(Vyzkouseno IN (0,1) OR Vyzkouseno IS NULL),
  Oblibeny BIT DEFAULT 0 CHECK(Oblibeny IN (0,1) OR Oblibeny IS NULL),
  Neprepocitavat BIT DEFAULT 0 CHECK(Neprepocitavat IN (0,1) OR Neprepocitavat IS NULL),
  Datum INTEGER DEFAULT 0 CHECK(typeof(Datum) IN ('integer','null')),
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
  Kategorie INTEGER DEFAULT 0 CHECK(typeof(Kategorie) IN ('integer','null'))
);

CREATE TABLE Sestava (
  Polozka TEXT,
  Lng TEXT,
  Zobrazovat BIT DEFAULT 0 CHECK(Zobrazovat IN (0,1) OR Zobrazovat IS NULL),
  Poradi INTEGER CHECK(typeof(Poradi) IN ('integer','null')),
  FBold BIT DEFAULT 0 CHECK(FBold IN (0,1) OR FBold IS NULL),
  FItalic BIT DEFAULT 0 CHECK(FItalic IN (0,1) OR FItalic IS NULL),
  FUnderline BIT DEFAULT 0 CHECK(FUnderline IN (0,1) OR FUnderline IS NULL),
  FAlignment TEXT,
  FColor INTEGER CHECK(typeof(FColor) IN ('integer','null')),
  FSize INTEGER CHECK(typeof(FSize) IN ('integer','null')),
  FFont TEXT,
  NovyRadek BIT DEFAULT 0 CHECK(NovyRadek IN (0,1) OR NovyRadek IS NULL)
);

CREATE TABLE Web (
  ID INTEGER CHECK(typeof(ID) IN ('integer','null')),
  Nazev TEXT,
  Odkaz TEXT
);

CREATE TABLE NetRecept (
  NameR TEXT,
  DatumR TEXT
);

CREATE TABLE Ecka (
  E INTEGER CHECK(typeof(E) IN ('integer','null')),
  Kategorie INTEGER CHECK(typeof(Kategorie) IN ('integer','null')),
  Popis TEXT
);

CREATE TABLE Jednotky (
  Cislo INTEGER CHECK(typeof(Cislo) IN ('integer','null')),
  Zkratka TEXT,
  KlicNazvu TEXT,
  Koeficient TEXT,
  Poznamka TEXT,
  HledText TEXT,
  Skupina INTEGER CHECK(typeof(Skupina) IN ('integer','null'))
);
