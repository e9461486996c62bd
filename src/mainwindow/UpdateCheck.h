#pragma once
#include <QString>
#include <functional>

// The start-up look at the program's web site: a newer version, and recipe packages the user
// has not downloaded yet. Builds the notice text from the two downloaded files.
struct UpdateNotice {
    QString text;
    int parts = 0; // 0, 1 or 2: newer version, package news
    int newPackages = 0;
};

// `versionFile` and `listFile` are the downloaded files, "" when their download failed.
// `knownPackage` tells whether a package file name is already in NetRecept.
UpdateNotice SestaveniUpozorneni(const QString& versionFile, const QString& listFile,
                                 const std::function<bool(const QString&)>& knownPackage);

// Empties (creating when needed) a work folder of the program folder.
void PripravaSlozky(const QString& folder);

// The two downloads of the check, off the window's thread. Returns the local paths of the files
// that arrived ("" for a failed one).
struct UpdateFiles {
    QString versionFile;
    QString listFile;
};
UpdateFiles StazeniSouboruKontroly(const QString& baseUrl, const QString& programFolder);

// Whether a package file name is already recorded in NetRecept.
bool ZnamyBalicek(const QString& name);
