#include "NetBackEnd.h"

#include "Folders.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

NetBackEnd* backEnd = nullptr;
bool tried = false;
QString onlyFolder;

} // namespace

bool NetBackEndLoaded() { return backEnd != nullptr; }

void SetNetBackEndFolder(const QString& folder)
{
    onlyFolder = folder;
    backEnd = nullptr;
    tried = false;
}

NetBackEnd* LoadedNetBackEnd()
{
    if (tried)
        return backEnd;
    tried = true;
    QStringList folders;
    if (!onlyFolder.isEmpty()) {
        folders << onlyFolder;
    } else {
        folders << ProgramFolder();
        if (QCoreApplication::instance() != nullptr && !folders.contains(QCoreApplication::applicationDirPath()))
            folders << QCoreApplication::applicationDirPath();
    }
    for (const QString& folder : folders) {
        // The library stays loaded for the rest of the run: its connections
        // may outlive the controls that made them while they shut down.
        QLibrary library(folder + QLatin1Char('/') + QLatin1String(kNetBackEndLibrary));
        if (auto entry = reinterpret_cast<NetBackEndEntry>(library.resolve(kNetBackEndEntry))) {
            backEnd = entry();
            break;
        }
    }
    return backEnd;
}
