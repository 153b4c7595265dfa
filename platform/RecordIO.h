#pragma once
// Field-by-field reading and writing of records as they lie on disk:
// little-endian 16- and 32-bit integers, 8-byte dates counting days from
// 30 December 1899, text in the Windows-1252 code page padded with blanks.
// Records are never copied with memcpy of a struct: every field is written
// explicitly, so the in-memory layout is free.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

class RecordWriter {
public:
    explicit RecordWriter(int length);   // a record of zero bytes

    void I16(int value);                 // stored as a 16-bit signed integer (truncated)
    void I32(int32_t value);
    void Date(double days);
    void Text(const QString& text, int width);   // cut or padded with blanks
    void Bytes(const QByteArray& bytes, int width);  // cut or padded with zeros
    void Skip(int count);

    int Position() const { return pos_; }
    const QByteArray& Data() const { return data_; }

private:
    void Ensure(int count);
    QByteArray data_;
    int pos_ = 0;
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray& data);

    int16_t I16();
    int32_t I32();
    double Date();
    QString Text(int width);             // all the characters, blanks included
    QByteArray Bytes(int count);
    void Skip(int count);

    int Position() const { return pos_; }

private:
    QByteArray data_;
    int pos_ = 0;
};

// Windows-1252. Characters the code page lacks are written as '?'.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Dates as the records hold them: days since 1899-12-30, the fraction the time of day.
double DateFromDateTime(const QDateTime& when);
// A value outside 1 January 100 .. 31 December 9999, or not a number, is no date (invalid).
QDateTime DateTimeFromDate(double days);
// A time of day alone (a date of 0 plus the fraction): 1:30:00 is 0.0625.
double DateFromSeconds(double secondsOfDay);
double SecondsFromDate(double days);
