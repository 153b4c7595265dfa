/*
 * Builds and throws the exceptions that report run-time errors. RaiseError throws a RuntimeError,
 * whose constructor asks ErrorDescription for the standard text when the caller gives none. The
 * message is put together once, at construction, so what() only hands out a stored string.
 */
#include "RuntimeError.h"

QString ErrorDescription(int number)
{
    switch (number) {
    case errReturnWithoutGosub: return QStringLiteral("Return without GoSub");
    case errInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case errOverflow: return QStringLiteral("Overflow");
    case errOutOfMemory: return QStringLiteral("Out of memory");
    case errSubscript: return QStringLiteral("Subscript out of range");
    case errBadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case errFileNotFound: return QStringLiteral("File not found");
    case errBadFileMode: return QStringLiteral("Bad file mode");
    case errFileAlreadyOpen: return QStringLiteral("File already open");
    case errDeviceIO: return QStringLiteral("Device I/O error");
    case errDiskFull: return QStringLiteral("Disk full");
    case errBadRecordNumber: return QStringLiteral("Bad record number");
    case errBadFileName: return QStringLiteral("Bad file name");
    case errPermissionDenied: return QStringLiteral("Permission denied");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errPathNotFound: return QStringLiteral("Path not found");
    case errResourceNotFound: return QStringLiteral("Resource with identifier not found");
    case errCantCreateObject: return QStringLiteral("Component can't create object");
    case errInvalidPicture: return QStringLiteral("Invalid picture");
    case errCancel: return QStringLiteral("Cancel was selected.");
    // A number without a case gets this general text, so whoever raises one passes a description,
    // as RecordFile does for 59.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// Members are initialised in the order the class declares them, and what_ is built from
// description_, so description_ must stay declared before it.
RuntimeError::RuntimeError(int number, QString description, QString source)
    : number_(number),
      description_(description.isEmpty() ? ErrorDescription(number) : std::move(description)),
      source_(std::move(source)),
      what_(QStringLiteral("Error %1: %2").arg(number).arg(description_).toStdString())
{
}

// Callers go on to use the pointer or iterator they have just tested, relying on this never to
// return.
void RaiseError(int number, const QString& description)
{
    throw RuntimeError(number, description);
}
