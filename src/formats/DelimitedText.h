#pragma once
#include "formats/PoleImportu.h"

#include <QString>

// Delimited text (CSV and the like, and the exchange data file) read into a table of texts.
// A double quote opens and closes a quoted stretch, two double quotes inside one stand for
// one, the delimiter separates fields outside quotes and a carriage return outside quotes ends
// a record. A text without any carriage return (spreadsheets on Linux end rows with a line
// feed alone) ends its records at line feeds instead. The first record fixes the number of
// fields, at most 101.

// The record limits the callers pass: the import preview and a whole load.
inline constexpr qint64 kLimitNahledu = 23;
inline constexpr qint64 kLimitNacteni = 9999999;
// The highest field index ever kept.
inline constexpr int kNejvyssiPole = 100;

// Reads `text` (a NUL in it as a blank) with the one-character `oddelovac` (any other length
// never separates) into `tabulka`, records `pocatecniRadek` - 1 (1-based start row) to `limitZaznamu` (0-based
// index of the last record to read). `posledniPole` receives the last field index. False when
// the text holds no record with a non-empty field; the table and the index are set anyway.
bool NacteniCSV(const QString& text, const QString& oddelovac, int& posledniPole, qint64 limitZaznamu, PoleImportu& tabulka,
                int pocatecniRadek);

// One scan of the reader. In counting mode (`pocitani`) it only finds the field limit and the
// index of the last record reached (`limitZaznamu` in: the last index to read; out: the index
// reached); otherwise it fills `tabulka`, which must start with the right number of fields and
// one record, and drops a last record that is wholly empty. False when that would leave no
// record.
bool RozborCSV(const QString& text, const QString& oddelovac, qint64& limitZaznamu, int& limitPoli, PoleImportu& tabulka,
               bool pocitani);
