/*
 * Turns the fields of a record into bytes and back, one field at a time. Writer and reader each
 * keep a position that a field moves on by its width, and nothing in the bytes marks a field, so a
 * record must be read with the same fields, widths and order it was written with. The writer grows
 * its buffer when a field passes the end, while the reader gives zeros there. Text passes through
 * the code page functions.
 */
#include "RecordIO.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page has no character.
// The five undefined bytes read as the code point of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,        // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,   // 98-9F
};

// Every byte gives a character that ToByte turns back into the same byte, so stored text survives
// reading and writing: 0x80 becomes U+20AC and back, 0x81 becomes U+0081 and back.
char16_t FromByte(unsigned char b)
{
    if (b < 0x80 || b >= 0xA0)
        return b;
    const char16_t c = kHigh[b - 0x80];
    return c != 0 ? c : b;
}

char ToByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // U+0080 shares its number with the byte that means U+20AC, so it cannot be stored as itself.
    if (c >= 0x80 && c <= 0x9F)   // only the undefined bytes map to themselves
        return kHigh[c - 0x80] == 0 ? static_cast<char>(c) : '?';
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

const QDate& DateZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

constexpr double kMsecsPerDay = 86400000.0;

} // namespace

// ---- writer ------------------------------------------------------------

RecordWriter::RecordWriter(int length)
    : data_(std::max(0, length), '\0')
{
}

// Makes room for count bytes from the position; the writers call it first because storing by index
// needs the bytes to exist.
void RecordWriter::Ensure(int count)
{
    if (count > 0 && pos_ + count > data_.size())
        data_.append(QByteArray(pos_ + count - data_.size(), '\0'));
}

void RecordWriter::I16(int value)
{
    Ensure(2);
    // The low 16 bits are kept whatever the value: -2 is stored as FE FF, and 70000 as 70 11,
    // which reads back as 4464.
    const auto v = static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu);
    data_[pos_++] = static_cast<char>(v & 0xFF);
    data_[pos_++] = static_cast<char>(v >> 8);
}

void RecordWriter::I32(int32_t value)
{
    Ensure(4);
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        data_[pos_++] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void RecordWriter::Date(double days)
{
    Ensure(8);
    const auto v = std::bit_cast<uint64_t>(days);
    for (int i = 0; i < 8; ++i)
        data_[pos_++] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void RecordWriter::Text(const QString& text, int width)
{
    if (width <= 0)
        return;
    // Converted before it is cut, so width counts stored bytes; the field is then exactly width
    // long and replacing it shifts nothing.
    QByteArray bytes = ToAnsi(text).left(width);
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    Ensure(width);
    data_.replace(pos_, width, bytes);
    pos_ += width;
}

void RecordWriter::Bytes(const QByteArray& bytes, int width)
{
    if (width <= 0)
        return;
    QByteArray field = bytes.left(width);
    if (field.size() < width)
        field.append(QByteArray(width - field.size(), '\0'));
    Ensure(width);
    data_.replace(pos_, width, field);
    pos_ += width;
}

void RecordWriter::Skip(int count)
{
    if (count <= 0)
        return;
    Ensure(count);
    pos_ += count;
}

// ---- reader ------------------------------------------------------------

RecordReader::RecordReader(const QByteArray& data)
    : data_(data)
{
}

int16_t RecordReader::I16()
{
    const QByteArray b = Bytes(2);
    const auto v = static_cast<uint16_t>(static_cast<unsigned char>(b[0]) |
                                         (static_cast<unsigned char>(b[1]) << 8));
    return static_cast<int16_t>(v);
}

int32_t RecordReader::I32()
{
    const QByteArray b = Bytes(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return static_cast<int32_t>(v);
}

double RecordReader::Date()
{
    const QByteArray b = Bytes(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return std::bit_cast<double>(v);
}

QString RecordReader::Text(int width)
{
    return FromAnsi(Bytes(width));
}

// The numbers and Text read through here, so a record shorter than its layout gives zero bytes for
// what it lacks. The position moves on by count even past the end.
QByteArray RecordReader::Bytes(int count)
{
    if (count <= 0)
        return {};
    QByteArray out(count, '\0');   // past the end of the data: zeros
    if (pos_ < data_.size()) {
        const int available = std::min<int>(count, static_cast<int>(data_.size()) - pos_);
        std::copy_n(data_.constData() + pos_, available, out.data());
    }
    pos_ += count;
    return out;
}

void RecordReader::Skip(int count)
{
    if (count > 0)
        pos_ += count;
}

// ---- code page -----------------------------------------------------------

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Taken by code points, so a character that fills two units of a QString becomes one '?', not
    // two.
    for (const char32_t c : text.toUcs4())
        out.append(ToByte(c));
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out.append(QChar(FromByte(static_cast<unsigned char>(b))));
    return out;
}

// ---- dates -----------------------------------------------------------------

double DateFromDateTime(const QDateTime& when)
{
    // An invalid time is stored as 0, which reads back as midnight of 30 December 1899, a valid
    // date.
    if (!when.isValid())
        return 0.0;
    const QDateTime local = when.toLocalTime();
    const double days = static_cast<double>(DateZero().daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the zero date the whole part counts back and the fraction still
    // counts forward from midnight: 29 Dec 1899 06:00 is -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime DateTimeFromDate(double days)
{
    // Dates run from 1 January 100 to 31 December 9999; anything else a
    // damaged record holds is no date.
    if (!std::isfinite(days) || days <= -657435.0 || days >= 2958466.0)
        return {};
    // Truncating towards zero matches the writing side: -1.25 splits into -1 and 0.25, giving 29
    // December 1899, 06:00.
    const double whole = std::trunc(days);
    long long msecs = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    QDate date = DateZero().addDays(static_cast<qint64>(whole));
    // Rounding to milliseconds can reach a full day, which QTime cannot hold; it becomes midnight
    // of the next day.
    if (msecs >= static_cast<long long>(kMsecsPerDay)) {
        msecs -= static_cast<long long>(kMsecsPerDay);
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)), Qt::LocalTime);
}

double DateFromSeconds(double secondsOfDay)
{
    return secondsOfDay / 86400.0;
}

double SecondsFromDate(double days)
{
    // The time of day the date holds: its fraction, in seconds.
    const double magnitude = std::fabs(days);
    // The sign is dropped first because the fraction counts forward from midnight before the zero
    // date too: -1.25 gives 21600.
    return (magnitude - std::floor(magnitude)) * 86400.0;
}
