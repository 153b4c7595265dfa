#include "MediaBackEnd.h"

#include "Folders.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

MediaBackEnd* backEnd = nullptr;
bool tried = false;

} // namespace

bool MediaBackEndLoaded() { return backEnd != nullptr; }

MediaBackEnd* LoadedMediaBackEnd()
{
    if (tried)
        return backEnd;
    tried = true;
    QStringList folders{ProgramFolder()};
    if (QCoreApplication::instance() != nullptr && !folders.contains(QCoreApplication::applicationDirPath()))
        folders << QCoreApplication::applicationDirPath();
    for (const QString& folder : folders) {
        // The library stays loaded for the rest of the run: its players and
        // effects live until the program ends.
        QLibrary library(folder + QLatin1Char('/') + QLatin1String(kMediaBackEndLibrary));
        if (auto entry = reinterpret_cast<MediaBackEndEntry>(library.resolve(kMediaBackEndEntry))) {
            backEnd = entry();
            break;
        }
    }
    return backEnd;
}
