/*
 * Writes one indexed picture as a complete GIF file, from header and colour table to the end
 * marker. EncodeGif lays down the fixed parts and hands the pixels to Compress, which turns runs
 * of them into LZW codes; CodeWriter packs those codes into bytes and cuts them into
 * length-prefixed blocks.
 */
#include "Gif.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace cardgen {

namespace {

constexpr int kMinCodeSize = 8;
// Codes 0 to 255 are the pixel values themselves, 256 clears the table, 257 ends the data, and
// runs are numbered from 258 up to 4095, the largest 12-bit code.
constexpr int kClearCode = 1 << kMinCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kLargestCode = 4095;

void PutWord(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Codes packed least significant bit first, cut into data blocks of at most
// 255 bytes.
class CodeWriter {
public:
    void Put(int code, int width)
    {
        // At most 7 bits wait here and a code adds at most 12, so 32 bits are enough. After code
        // 256 in 9 bits, byte 0 goes out and a single 1 bit waits below the next code.
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    QByteArray Blocks()
    {
        if (count_ > 0)
            bytes_.append(static_cast<char>(bits_ & 0xFF));
        bits_ = 0;
        count_ = 0;
        QByteArray out;
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const QByteArray block = bytes_.mid(at, 255);
            out.append(static_cast<char>(block.size()));
            out.append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

QByteArray Compress(const QImage& image)
{
    // next[code * 256 + byte]: the code of the run `code` followed by `byte`, 0 when there is none.
    std::vector<std::uint16_t> next(static_cast<size_t>(kLargestCode + 1) * 256, 0);
    CodeWriter out;
    int width = kMinCodeSize + 1;
    int lastCode = kEndCode;
    int run = -1;
    out.Put(kClearCode, width);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int pixel = row[x];
            if (run < 0) {
                run = pixel;
                continue;
            }
            // Four pixels of value 7 give the codes 7, 258, 7: the pair 7 7 is entered as 258 on
            // its first appearance and used on the next.
            std::uint16_t& known = next[static_cast<size_t>(run) * 256 + pixel];
            if (known != 0) {
                run = known;
                continue;
            }
            out.Put(run, width);
            known = static_cast<std::uint16_t>(++lastCode);
            if (lastCode >= (1 << width))
                ++width;
            // The table is full at 12 bits, so the reader is told to clear it, and numbering
            // starts again at 258 with 9-bit codes.
            if (lastCode == kLargestCode) {
                out.Put(kClearCode, width);
                std::fill(next.begin(), next.end(), 0);
                width = kMinCodeSize + 1;
                lastCode = kEndCode;
            }
            run = pixel;
        }
    }
    // The last run is still pending here; EncodeGif turns null pictures away, so there is at least
    // one pixel.
    out.Put(run, width);
    out.Put(kEndCode, width);
    return out.Blocks();
}

} // namespace

QByteArray EncodeGif(const QImage& indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() > 256 || indexed.isNull())
        throw std::runtime_error("a GIF is written from an 8-bit indexed picture");
    QByteArray out("GIF89a");
    PutWord(out, indexed.width());
    PutWord(out, indexed.height());
    out.append(static_cast<char>(0xF7));   // a global table of 256 colours, 8 bits a primary
    out.append('\0');                       // background colour
    out.append('\0');                       // square pixels
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        // The header promises 256 entries, so a shorter table is filled up with black.
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append(',');                        // the image, the whole screen, not interlaced
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, indexed.width());
    PutWord(out, indexed.height());
    out.append('\0');
    out.append(static_cast<char>(kMinCodeSize));
    out.append(Compress(indexed));
    out.append(';');
    return out;
}

} // namespace cardgen
