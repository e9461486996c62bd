// Every export onto a disk that fills up at any point names the reason in Czech, and leaves no
// half file behind.
#include "ImportExportSupport.h"
#include "support/SmallDisk.h"

#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Runs the recipe exports against a small disk whose free space is set anew for each round. The
// fixture seeds recipes and one large picture while there is still room; the test then pairs each
// format with each amount of space, exports, and builds the closing message. A round must end
// either in a non-empty file or in a write or packing error with its Czech reason and no target.
class ExportOnAFullDisk : public SmallDiskFixture {
protected:
    void SetUp() override
    {
        SmallDiskFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // seeding would run with no disk prepared.
        if (IsSkipped())
            return;
        startCore();
        SeedExportRecipes(ProgramPath("Pictures"));
        // A picture large enough that the room may end while it is copied into the package.
        WriteAll(ProgramPath("Pictures/gulas.jpg"), QByteArray(96 * 1024, 'J'));
        QDir().mkpath(CestaTmpZip());
        QDir().mkpath(program + "/out");
        Konfigurace(20) = program + "/karta";
    }
};

TEST_F(ExportOnAFullDisk, TheReasonIsNamedInCzechEveryTime)
{
    const FormatExportu formats[] = {FormatExportu::CSV, FormatExportu::TXT, FormatExportu::TGX,
                                     FormatExportu::RTF, FormatExportu::MVF, FormatExportu::JSON};
    // 64 KiB is less than the 96 KiB picture from SetUp and 128 KiB is more, so the steps lie on
    // both sides of its size.
    const qint64 rooms[] = {0, 4096, 16 * 1024, 64 * 1024, 128 * 1024, 256 * 1024};
    int failed = 0, written = 0;
    for (const FormatExportu format : formats) {
        for (const qint64 room : rooms) {
            SCOPED_TRACE(VzorExportu(format).toStdString() + " with " + std::to_string(room) + " bytes free");
            const QString target = program + "/out/recepty" + VzorExportu(format).mid(1);
            ASSERT_TRUE(disk->fill(room));
            const VysledekExportu v = Export(format, "E1,E2,E3", target, nullptr);
            const ZpravaExportu z = ZpravaPoExportu(format, v, false);
            disk->freeUp();
            if (v.stav == VysledekExportu::Zapsano) {
                ++written;
                EXPECT_TRUE(QFileInfo(target).size() > 0);
            } else {
                ++failed;
                EXPECT_TRUE(v.stav == VysledekExportu::ChybaZapisu || v.stav == VysledekExportu::ChybaBaleni);
                EXPECT_TRUE(z.text.contains(QStringLiteral("na disku není dost místa."))) << z.text.toStdString();
                EXPECT_TRUE(z.text.endsWith(TextLokalizace(QStringLiteral("EX013")))) << z.text.toStdString();
                EXPECT_FALSE(z.text.contains(QStringLiteral("Unknown"))) << z.text.toStdString();
                EXPECT_FALSE(QFileInfo::exists(target)); // no half file
            }
            // QDir::Files alone omits dot files, so Hidden is needed to find leftovers.
            const QStringList stray
                = QDir(program + "/out").entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
            EXPECT_TRUE(stray.isEmpty()) << stray.join(' ').toStdString();
            // A file left here would make the next round's missing-target check fail and take up
            // its space.
            QFile::remove(target);
        }
    }
    // Both ends were reached: the full disk and enough room.
    EXPECT_GT(failed, 0);
    EXPECT_GT(written, 0);
}
