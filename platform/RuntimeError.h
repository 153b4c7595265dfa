#pragma once
// Run-time errors carry a number and a description, the way the game code
// traps and reports them ("Error 53", "Error 429" ...). A routine that traps
// errors catches RuntimeError; "go on with the next statement" is written out
// at the places that rely on it.

#include <QString>
#include <exception>
#include <string>

// The error numbers the program tests for by number.
enum ErrorNumber : int {
    errReturnWithoutGosub = 3,
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errDiskFull = 61,
    errBadRecordNumber = 63,
    errBadFileName = 64,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errResourceNotFound = 326,
    errCantCreateObject = 429,
    errInvalidPicture = 481,
    errCancel = 32755,
};

// The standard description of an error number ("File not found" for 53).
QString ErrorDescription(int number);

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int number, QString description = QString(), QString source = QString());

    int Number() const { return number_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    QString source_;
    std::string what_;
};

[[noreturn]] void RaiseError(int number, const QString& description = QString());
