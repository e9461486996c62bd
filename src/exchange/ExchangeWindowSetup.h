#pragma once

// Registers the import wizard ("FImport") and the five exports of picked recipes ("ExportTXT",
// "ExportRTF", "ExportCSV", "ExportMVF", "ExportTGX") with the window registry.
void RegistraceOkenVymeny();
