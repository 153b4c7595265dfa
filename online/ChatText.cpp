/*
 * Decides from text alone what a sent or received chat line does, and leaves the doing to its
 * caller. In a received line control characters turn into blanks, the sender is split off at the
 * first colon, and the rest is tested against fixed prefixes in order, the first that fits
 * deciding the outcome. Icon and sound names are checked for their form before the context's
 * callbacks are asked whether the file exists. Nothing is remembered between calls.
 */
#include "online/ChatText.h"

#include <QUrl>

namespace {

// The text with blanks trimmed from both ends (blanks only, as the chat trims).
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool StartsUpper(const QString& text, const QString& upper) { return text.left(upper.size()).toUpper() == upper; }

// The name less its last four characters (its extension and the point).
QString WithoutExtension(const QString& name) { return name.left(std::max<qsizetype>(0, name.size() - 4)); }

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control; }

} // namespace

// Looks for the wink first, then the angry face, then at what follows the first colon, and stops
// at the first find. So ":-D ;-)" gives "Wink" and leaves ":-D ".
ShortCut FindShortCut(const QString& text)
{
    const auto cut = [&text](qsizetype at, const char* entry) {
        return ShortCut{QString::fromLatin1(entry), text.left(at) + text.mid(at + 3)};
    };
    if (const qsizetype wink = text.indexOf(QStringLiteral(";-)")); wink >= 0)
        return cut(wink, "Wink");
    if (text.contains(QStringLiteral(">:0")) || text.contains(QStringLiteral(">:O")) ||
        text.contains(QStringLiteral(">:o")))
        return cut(text.indexOf(QLatin1Char('>')), "Angry");
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // mid past the end returns an empty string, so a colon that closes the text matches
        // nothing and needs no length check.
        if (text.mid(colon + 1, 1) == QLatin1String("-")) {
            const QString c = text.mid(colon + 2, 1);
            if (c == QLatin1String("D"))
                return cut(colon, "Grinning");
            if (c == QLatin1String("["))
                return cut(colon, "Embarrassed");
            if (c == QLatin1String("}"))
                return cut(colon, "Mischievous");
            if (c == QLatin1String("("))
                return cut(colon, "Sad");
            if (c == QLatin1String("P") || c == QLatin1String("p"))
                return cut(colon, "Begging");
        } else if (text.mid(colon + 1, 2) == QLatin1String("'(")) {
            return cut(colon, "Crying");
        }
    }
    return ShortCut{QString(), text};
}

QString ChatBlanks(const QString& text)
{
    // Characters are replaced one for one, so the length of the text stays the same.
    QString blank = text;
    for (QChar& c : blank)
        if (IsControl(c))
            c = QLatin1Char(' ');
    return blank;
}

QString CutTranscript(const QString& transcript)
{
    // A transcript of exactly 4000 characters stays whole, one of 4001 drops to 3700. The gap
    // leaves room for 300 more characters before the next cut.
    return transcript.size() > kTranscriptLimit ? transcript.right(kTranscriptKept) : transcript;
}

bool IsPlainFileName(const QString& name)
{
    // ".." is refused anywhere in the name, so "a..b" fails too.
    if (name.isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (IsControl(c) || QStringLiteral("/\\:*?[]").contains(c))
            return false;
    return true;
}

bool IsWebAddress(const QString& text)
{
    // Blanks are refused before parsing, so an address followed by more words is no link.
    for (const QChar c : text)
        if (IsControl(c) || c.isSpace())
            return false;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

ChatOutcome ReadChatLine(const QString& line, const ChatContext& context)
{
    ChatOutcome out;
    if (!line.startsWith(QLatin1String("SY")))
        return out;

    // The counter between "SY" and the "#" is not used; without a "#" the
    // whole line is the text.
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    // Controls become blanks before the trim, so a tab or CR at either end goes as well.
    QString text = TrimBlanks(ChatBlanks(line.mid(hash + 1)));
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // The sender keeps its colon and the character after it: in "Anna: hi" the colon is at 4,
        // so the first 6 characters, "Anna: ", are the sender and "hi" is the text. The messages
        // built below rely on that blank.
        out.sender = text.left(colon + 2);
        if (out.sender.left(10) == QLatin1String("$-VERRANO:"))
            out.sender = kSystemSender;
        text = text.mid(colon + 2);
    }
    // Set before the kind is decided, so a link, hidden or slap line carries it too, and an icon
    // or sound line still has its prefix here.
    if (!context.online)
        out.offlineTurn = text.mid(2);

    // A text that begins with http but is no proper address falls through and is shown as ordinary
    // text.
    if (StartsUpper(text, QStringLiteral("HTTP")) && IsWebAddress(text)) {
        out.kind = ChatOutcome::Link;
        out.link = text;
        out.text = text;
        return out;
    }
    if (StartsUpper(text, QStringLiteral("KWMFO"))) {
        out.kind = ChatOutcome::Hidden;
        return out;
    }
    if (StartsUpper(text, QStringLiteral("<SMACK>")) || text.toUpper() == QLatin1String("<SLAP>")) {
        out.kind = ChatOutcome::Slap;
        out.message = out.sender + QStringLiteral("sent SLAP!");
        return out;
    }

    out.kind = ChatOutcome::Shown;
    QString iconName;
    if (StartsUpper(text, QStringLiteral("ICO "))) {
        out.picture = true;
        // In "ICO rose.bmp!Hello" the "!" is at 12, so the name is the 8 characters from 4 and the
        // transcript gets "PIC <rose> Hello". Without a "!" the text stays whole and iconFile
        // empty.
        const qsizetype bang = text.indexOf(QLatin1Char('!'));
        if (bang >= 0) {
            const QString name = text.mid(4, bang - 4);
            // The form is checked first, so a name with a folder in it never reaches the lookup.
            // An unset callback counts as not found, since calling an empty std::function throws.
            if (IsPlainFileName(name) && context.iconExists && context.iconExists(name)) {
                out.iconFile = name;
                iconName = WithoutExtension(name);
            } else {
                iconName = name + QStringLiteral(" Picture not found!");
            }
            text = text.mid(bang + 1);
        }
    } else if (StartsUpper(text, QStringLiteral("WAV "))) {
        const QString name = text.mid(4);
        if (IsPlainFileName(name) && context.soundExists && context.soundExists(name)) {
            out.soundFile = name;
            text = QStringLiteral("Sound received ") + WithoutExtension(name);
        } else {
            text = QStringLiteral("Sound received but can't find ") + name;
        }
    }

    if (text.endsWith(QLatin1String("Quit!^"))) {
        // The closing "^" is removed for either role before the transcript line is built, but only
        // role 0 takes the line as a quit.
        out.quit = context.role == 0;
        text.chop(1);
    }
    out.transcriptLine = out.picture ? out.sender + QStringLiteral("PIC <") + iconName + QStringLiteral("> ") + text
                                     : out.sender + text;
    out.notice = out.sender == kSystemSender;
    out.text = text;
    out.busyRefusal = !context.joined && context.role == 0 && text.contains(kBusyText, Qt::CaseInsensitive);
    return out;
}

QSize FitAvatar(QSize box, QSize picture, QSize current)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return current;
    // In a box of 1000 x 1000 a 200 x 100 picture has rHW 0.5 and becomes 1000 x 500; a 100 x 125
    // picture has rWH 0.8 and becomes 800 x 1000. The test above keeps zero out of both divisions.
    const double rWH = static_cast<double>(picture.width()) / picture.height();
    const double rHW = static_cast<double>(picture.height()) / picture.width();
    if (rHW < 0.82)
        return QSize(box.width(), qRound(box.height() * rHW));
    return QSize(qRound(box.width() * rWH), box.height());
}
