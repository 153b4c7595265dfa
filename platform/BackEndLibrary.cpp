/*
 * Tries the candidate folders in order and returns the first match for the entry point.
 */
#include "BackEndLibrary.h"

#include "Folders.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>
#include <utility>

QFunctionPointer ResolveBackEndEntry(const char* name, const char* entry, const QString& folder)
{
    QStringList folders;
    if (!folder.isEmpty()) {
        folders << folder;
    } else {
        folders << ProgramFolder();
        // applicationDirPath needs an application object, so before one exists only the program
        // folder is tried; a folder already listed is not added twice.
        if (QCoreApplication::instance() != nullptr && !folders.contains(QCoreApplication::applicationDirPath()))
            folders << QCoreApplication::applicationDirPath();
    }
    for (const QString& place : std::as_const(folders)) {
        QLibrary library(place + QLatin1Char('/') + QLatin1String(name));
        if (QFunctionPointer found = library.resolve(entry))
            return found;
    }
    return nullptr;
}
