// Renders the card art and draws the program's other pictures.
//
//   verrano_cardgen art DECKS_DIR FONTS_DIR OUT_DIR
//       renders the face sheets and backs from the SVG decks in DECKS_DIR
//       (Debian's card-deck collection), draws the other pictures with the
//       Liberation fonts in FONTS_DIR, checks them all and writes them as
//       PNG files into OUT_DIR.
//   verrano_cardgen contact FONTS_DIR ART_DIR SHEET_PNG
//       writes one picture of everything in ART_DIR, for checking by eye.
//   verrano_cardgen chat FONTS_DIR OUT_DIR
//       draws the chat's shipped user files (the emoticons into OUT_DIR/Icons,
//       the default avatar into OUT_DIR/Avatars), checks that each reads back
//       as drawn, and writes them.
//   verrano_cardgen backgrounds OUT_DIR
//       draws the shipped table and window backgrounds, checks that each
//       tiles without a seam and reads back as drawn, and writes them into
//       OUT_DIR.
//
// Exits non-zero, saying why, when a deck is missing or incomplete or a
// picture comes out wrong.

#include "Art.h"
#include "Backgrounds.h"
#include "Backs.h"
#include "ChatArt.h"
#include "Checks.h"
#include "ContactSheet.h"
#include "Decks.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace cardgen;

std::runtime_error Error(const QString& what) { return std::runtime_error(what.toStdString()); }

void LoadFonts(const QString& dir)
{
    for (const char* file : {"LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf",
                             "LiberationSerif-BoldItalic.ttf", "LiberationSerif-Italic.ttf"}) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(file);
        if (QFontDatabase::addApplicationFont(path) < 0)
            throw Error(path + QStringLiteral(" is not a font that can be loaded"));
    }
}

class Generator {
public:
    Generator(const QString& decksDir, const QString& outDir)
        : decksDir_(decksDir)
        , outDir_(outDir)
    {
    }

    void Run()
    {
        if (!QDir().mkpath(outDir_))
            throw Error(outDir_ + QStringLiteral(" cannot be created"));

        Write(BuiltInFaceFile(), DeckNamed(kBuiltInDeck).FaceSheet(), kSheetSize, Kind::FaceSheet);
        for (int n = 0; n < static_cast<int>(kLibraryDecks.size()); ++n)
            Write(LibraryFaceFile(n), DeckNamed(kLibraryDecks[n]).FaceSheet(), kSheetSize, Kind::FaceSheet);
        CheckDistinct(written_);
        written_.clear();

        Write(BuiltInBackFile(), ProgramBack(), kCardSize, Kind::SeeThrough);
        for (int n = 0; n < static_cast<int>(kLibraryBacks.size()); ++n) {
            const LibraryBack& back = kLibraryBacks[n];
            Write(LibraryBackFile(n), back.deck ? DeckNamed(back.deck).Back() : back.draw(), kCardSize, Kind::Card);
        }
        CheckDistinct(written_);
        written_.clear();

        for (const bool multiple : {false, true})
            for (int v = 1; v <= kHighestBuild; ++v)
                Write(BuildFile(v, multiple), BuildPicture(v, multiple), kCardSize, Kind::Drawing);
        for (const bool gold : {true, false})
            Write(EmptySlotFile(gold), EmptySlot(gold), kCardSize, Kind::Card);
        Write(LogoFile(false), Logo(false), kLogoSize, Kind::Drawing);
        Write(LogoFile(true), Logo(true), kSmallLogoSize, Kind::Drawing);
        Write(MenuBarFile(true), MenuBar(true), kWoodBarSize, Kind::Opaque);
        Write(MenuBarFile(false), MenuBar(false), kStoneBarSize, Kind::Opaque);
        Write(MenuHeaderFile(true), MenuHeader(true), kMenuHeaderSize, Kind::Opaque);
        Write(MenuHeaderFile(false), MenuHeader(false), kMenuHeaderSize, Kind::Opaque);
        Write(IconFile(), AppIcon(), kIconSize, Kind::Drawing);
        for (const ChatPicture& picture : ChatWindowPictures())
            Write(picture.name + QStringLiteral(".png"), picture.image, picture.image.size(), Kind::Drawing);
        CheckDistinct(written_);
    }

private:
    const Deck& DeckNamed(const char* folder)
    {
        std::unique_ptr<Deck>& deck = decks_[QString::fromLatin1(folder)];
        if (!deck)
            deck = std::make_unique<Deck>(decksDir_, QString::fromLatin1(folder));
        return *deck;
    }

    // Checks the picture and saves it, keeping it for the distinctness check.
    void Write(const QString& file, const QImage& image, QSize size, Kind kind)
    {
        CheckPicture(file, image, size, kind);
        const QString path = outDir_ + QLatin1Char('/') + file;
        if (!image.save(path, "PNG"))
            throw Error(path + QStringLiteral(" cannot be written"));
        written_.emplace_back(file, image);
    }

    QString decksDir_, outDir_;
    std::map<QString, std::unique_ptr<Deck>> decks_;
    std::vector<std::pair<QString, QImage>> written_;
};

// How much a picture read back from its file may differ from the drawing, on
// average per colour channel: nothing for the lossless formats, a little for JPEG.
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

void WriteBackgrounds(const QString& outDir)
{
    if (!QDir().mkpath(outDir))
        throw Error(outDir + QStringLiteral(" cannot be created"));
    std::vector<std::pair<QString, QImage>> written;
    for (const Background& b : ShippedBackgrounds()) {
        const double seam = SeamRatio(b.picture);
        if (seam > 1.25)
            throw Error(b.file + QStringLiteral(" shows a seam where its copies meet (%1)").arg(seam));
        const QImage back = QImage::fromData(b.bytes);
        const bool lossy = b.file.endsWith(QStringLiteral(".jpg"));
        if (back.size() != b.picture.size() || MeanDifference(back, b.picture) > (lossy ? 4.0 : 0.0))
            throw Error(b.file + QStringLiteral(" does not read back as it was drawn"));
        QFile file(outDir + QLatin1Char('/') + b.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(b.bytes) != b.bytes.size())
            throw Error(file.fileName() + QStringLiteral(" cannot be written"));
        written.emplace_back(b.file, b.picture);
    }
    CheckDistinct(written);
}

void WriteChatFiles(const QString& outDir)
{
    std::vector<std::pair<QString, QImage>> written;
    for (const ChatFile& f : ChatUserFiles()) {
        const QImage back = QImage::fromData(f.bytes);
        const bool lossy = f.file.endsWith(QStringLiteral(".jpg"));
        if (back.size() != f.picture.size() || MeanDifference(back, f.picture) > (lossy ? 4.0 : 0.0))
            throw Error(f.file + QStringLiteral(" does not read back as it was drawn"));
        const QString folder = outDir + QLatin1Char('/') + f.folder;
        if (!QDir().mkpath(folder))
            throw Error(folder + QStringLiteral(" cannot be created"));
        QFile file(folder + QLatin1Char('/') + f.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size())
            throw Error(file.fileName() + QStringLiteral(" cannot be written"));
        written.emplace_back(f.file, f.picture);
    }
    CheckDistinct(written);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "art" || mode == "contact") && argc == 5) && !(mode == "backgrounds" && argc == 3) &&
        !(mode == "chat" && argc == 4)) {
        std::cerr << "usage: " << argv[0] << " art DECKS_DIR FONTS_DIR OUT_DIR\n"
                  << "       " << argv[0] << " contact FONTS_DIR ART_DIR SHEET_PNG\n"
                  << "       " << argv[0] << " chat FONTS_DIR OUT_DIR\n"
                  << "       " << argv[0] << " backgrounds OUT_DIR\n";
        return 2;
    }
    // A build tool: no display, and the decks' unsupported SVG features are
    // judged by the checks on the output rather than reported one by one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
    QGuiApplication app(argc, argv);
    try {
        if (mode == "backgrounds") {
            WriteBackgrounds(QString::fromLocal8Bit(argv[2]));
        } else if (mode == "chat") {
            LoadFonts(QString::fromLocal8Bit(argv[2]));
            WriteChatFiles(QString::fromLocal8Bit(argv[3]));
        } else if (mode == "art") {
            LoadFonts(QString::fromLocal8Bit(argv[3]));
            Generator(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4])).Run();
        } else {
            LoadFonts(QString::fromLocal8Bit(argv[2]));
            const QString sheet = QString::fromLocal8Bit(argv[4]);
            if (!ContactSheet(QString::fromLocal8Bit(argv[3])).save(sheet, "PNG"))
                throw Error(sheet + QStringLiteral(" cannot be written"));
        }
    } catch (const std::exception& e) {
        std::cerr << "verrano_cardgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
