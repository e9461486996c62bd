#include "core/Database.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace SearchIndex {

void EnsureForMainConnection()
{
    SqlConnection* db = Spojeni();
    if (!db || Ready(*db))
        return;
    MainWindowServices* main = HlavniOkno();
    const QString before = main ? main->statusText(4) : QString();
    const QString text = TextLokalizace(QStringLiteral("HI001"));
    QElapsedTimer shown;
    auto progress = [&](qint64 done, qint64 total) {
        if (!main || total <= 0 || (shown.isValid() && shown.elapsed() < 200 && done < total))
            return;
        shown.start();
        main->setStatusText(4, text + QLatin1Char(' ') + QString::number(done * 100 / total) + QStringLiteral(" %"));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress(0, 1);
    QString why;
    if (!Build(*db, progress, &why))
        qWarning("the search index could not be built: %s", qUtf8Printable(why));
    if (main)
        main->setStatusText(4, before);
}

}
