/*
 * Turns text arriving from a peer into whole lines, and each line into a checked record, without
 * touching the game. TakeArrival collects the data, SplitArrival cuts it into lines and
 * ParseNetLine decodes one of them, reading "#" lists by repeated calls of NextListNumber that
 * share one position. SplitArrival leaves the LF on a line while ParseNetLine expects it gone, so
 * it has to be removed in between. A line that breaks a rule comes back with an error and nothing
 * else set. The only state kept between calls is the inbox, which the caller owns.
 */
#include "online/NetProtocol.h"

#include "game/modUtil.h"
#include "platform/RuntimeError.h"

#include <limits>

namespace {

QString WithoutControls(const QString& text)
{
    // Controls are dropped, not blanked, so a name with a tab inside closes up.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 32 && c.unicode() != 127 && !(c.unicode() >= 0x80 && c.unicode() < 0xA0))
            clean += c;
    return clean;
}

// Each line of the text keeps at most kMaxNetLineLength characters.
QString CapLines(const QString& text)
{
    // A text no longer than the limit cannot hold a line that exceeds it.
    if (text.size() <= kMaxNetLineLength)
        return text;
    QString capped;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        // The LF does not count towards the limit and is put back, so a shortened line still ends
        // and the next one does not run into it. A last line without an LF is cut as well but gets
        // none.
        capped += text.mid(start, std::min(end - start, kMaxNetLineLength));
        if (!last)
            capped += QLatin1Char('\n');
        start = end + 1;
    }
    return capped;
}

// Reads count numbers of a list into values; false at the first that is not
// there or not a 16-bit number.
bool ReadList(const QString& list, int& pos, int* values, int count)
{
    // Values read before a bad one stay in the array; the callers discard the whole line on false.
    for (int i = 0; i < count; ++i) {
        bool valid = false;
        values[i] = NextListNumber(list, pos, &valid);
        if (!valid)
            return false;
    }
    return true;
}

} // namespace

QString NetReservedField() { return QStringLiteral("Verrano").leftJustified(19, QLatin1Char(' ')); }

int NetNumber(const QString& text, bool* overflow, bool* digits)
{
    const long long value = LeadingNumber(text, digits);
    const bool outside = value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max();
    if (overflow != nullptr)
        *overflow = outside;
    // "40000" gives 0 with overflow set. A caller that passes no overflow pointer cannot tell this
    // from a written 0.
    return outside ? 0 : static_cast<int>(value);
}

int NextListNumber(const QString& list, int& pos, bool* valid)
{
    // pos is 1-based and indexOf counts from 0, so starting at pos already skips the "#" found
    // last. In "#5#12" pos goes from 0 to 1 and 3 with the values 5 and 12; a third call finds no
    // "#" and sets pos to 0, from where another call would begin the list again.
    const int found = list.indexOf(QLatin1Char('#'), std::max(0, pos));
    bool overflow = false;
    bool digits = false;
    if (found < 0) {
        pos = 0;
        const int value = NetNumber(list, &overflow, &digits);
        if (valid != nullptr)
            *valid = false;
        return value;
    }
    pos = found + 1;
    const int value = NetNumber(list.mid(pos), &overflow, &digits);
    if (valid != nullptr)
        *valid = digits && !overflow;
    return value;
}

QString CleanPeerName(const QString& name)
{
    // Controls go first so that the trim also catches blanks next to them. The second trim is for
    // a cut that falls right behind a blank.
    return WithoutControls(name).trimmed().left(kNetNameLength).trimmed();
}

QString DeckListProblem(const QString& list)
{
    // 52 numbers within 1..52 without a repeat are a full permutation, so missing cards need no
    // search of their own. The range test must stay ahead of seen[card], which has only the places
    // 0 to 52. The player count is the 53rd number and the first player the 54th; what follows is
    // not looked at.
    int pos = 0;
    bool seen[53] = {};
    for (int place = 1; place <= 52; ++place) {
        bool valid = false;
        const int card = NextListNumber(list, pos, &valid);
        if (!valid || card < 1 || card > 52)
            return QStringLiteral("The deck holds no card 1 to 52 at stock place %1.").arg(place);
        if (seen[card])
            return QStringLiteral("The deck holds card %1 twice.").arg(card);
        seen[card] = true;
    }
    bool valid = false;
    // The value alone is not enough: past the last "#" the number returned is that of the list's
    // beginning, which could happen to be 2.
    if (NextListNumber(list, pos, &valid) != 2 || !valid)
        return QStringLiteral("The deck is not for two players.");
    const int first = NextListNumber(list, pos, &valid);
    if (!valid || first < 0 || first > 2)
        return QStringLiteral("The deck names no first player.");
    return QString();
}

NetLine ParseNetLine(const QString& line, int netRole)
{
    NetLine r;
    const bool host = netRole == 1;
    // Chars(p, n): the part from the 1-based position p, n characters long (to the end without n).
    const auto chars = [&line](int p, int n = -1) { return line.mid(p - 1, n); };
    // Replaces the whole result, code included, so that no field decoded before the fault reaches
    // the caller.
    const auto broken = [&r](int number, const QString& description) {
        NetLine b;
        b.error = number;
        b.description = description;
        r = b;
        return r;
    };
    // Game points: a 16-bit number of 21 or more (or 0 where that is allowed).
    const auto readPoints = [&r, &broken](const QString& text, bool zeroAllowed) {
        bool overflow = false;
        r.number = NetNumber(text, &overflow);
        // Overflow is tested first because NetNumber then gives 0: a GS line with 40000 points
        // would otherwise pass as the allowed 0.
        if (overflow)
            broken(errOverflow, ErrorDescription(errOverflow));
        else if (r.number < 21 && !(zeroAllowed && r.number == 0))
            broken(errInvalidCall, QStringLiteral("A game of %1 points is below 21.").arg(r.number));
        return r.error == 0;
    };
    const QString code = line.left(2);

    if (code == QLatin1String("IP")) {
        r.code = kCodeIP;
        // These are single characters at the 1-based positions 25 and 28: "3" and "1" give "31". A
        // shorter line leaves the version empty without an error.
        r.peerVersion = WithoutControls(chars(25, 1).trimmed() + chars(28, 1).trimmed());
    } else if (code == QLatin1String("NM")) {
        r.code = kCodeNM;
        QString name;
        if (netRole != 0) {
            name = chars(4).trimmed();
        } else {
            // p is the 1-based position of the "^", or 0 without one. In "NM Anna^" it is 8, so 4
            // characters are taken from position 4. A p of 3 would give the length -1, which mid
            // takes as everything to the end; the test below rules that out.
            const int p = line.indexOf(QLatin1Char('^')) + 1;
            if (p < 4)
                return broken(errInvalidCall, QStringLiteral("The name line has no \"^\" after the name."));
            name = chars(4, p - 4).trimmed();
        }
        r.text = CleanPeerName(name);
        if (r.text.isEmpty())
            return broken(errInvalidCall, QStringLiteral("The name line carries no name."));
        r.setsText = true;
    } else if (code == QLatin1String("GS")) {
        r.code = kCodeGS;
        if (host)
            return r;
        // The length tells the two forms apart. The shortest valid match to resume,
        // "#21#0#0#0#0#0", has 13 characters behind the three of "GS ", so it cannot fall under
        // this limit.
        if (line.size() <= 10) {
            // Game points 0 leave the points as they are.
            if (!readPoints(chars(4).trimmed(), true))
                return r;
            r.setsNumber = true;
            return r;
        }
        r.list = chars(4).trimmed();
        int v[6] = {};
        // listPos is left at the sixth "#", so a further NextListNumber would go on with the
        // seventh number.
        if (!ReadList(r.list, r.listPos, v, 6))
            return broken(errInvalidCall, QStringLiteral("The match to resume is incomplete."));
        r.number = v[0];
        r.rounds = v[1];
        r.score[1] = v[2];
        r.won[1] = v[3];
        r.score[2] = v[4];
        r.won[2] = v[5];
        if (r.number < 21 || r.rounds < 0)
            return broken(errInvalidCall, QStringLiteral("The match to resume has no valid points or rounds."));
        for (int p = 1; p <= 2; ++p)
            if (r.score[p] < 0 || r.won[p] < 0 || r.won[p] > r.rounds)
                return broken(errInvalidCall, QStringLiteral("The match to resume has an invalid score."));
        r.setsNumber = r.setsList = r.resume = true;
    } else if (code == QLatin1String("DK")) {
        r.code = kCodeDK;
        r.text = chars(4).trimmed();
        // The host receives this code as an acknowledgement, so the deck check applies to the
        // other side only.
        if (!host) {
            const QString problem = DeckListProblem(r.text);
            if (!problem.isEmpty())
                return broken(errInvalidCall, problem);
        }
        r.setsText = true;
    } else if (code == QLatin1String("TR")) {
        r.code = kCodeTR;
        r.number = NetNumber(chars(4, 2));
        if (!host && r.number != 1 && r.number != 2)
            return broken(errInvalidCall, QStringLiteral("Player %1 cannot play first.").arg(r.number));
        r.setsNumber = true;
    } else if (code == QLatin1String("GO")) {
        r.code = kCodeGO;
        // number stays 0 here and is passed on as such.
        r.setsNumber = true;
    } else if (code == QLatin1String("PC")) {
        r.code = kCodePC;
        r.setsList = true;
        // A bare "PC" is valid: it hands on an empty list with position 0 and no move.
        if (line.size() <= 2)
            return r;
        r.list = chars(4).trimmed();
        int v[15] = {};
        if (!ReadList(r.list, r.listPos, v, 15))
            return broken(errInvalidCall, QStringLiteral("The move is incomplete."));
        NetMove& m = r.move;
        m.Kind = v[0];
        m.Card = v[1];
        m.Build = v[2];
        if (m.Kind < 1 || m.Kind > 3 || m.Card < 1 || m.Card > 4 || m.Build < 0 || m.Build > 13)
            return broken(errInvalidCall, QStringLiteral("The move names no valid kind, card or build value."));
        for (int t = 1; t <= 12; ++t) {
            // The list's numbers 4 to 15 are the table: position 1 is in v[3], position 12 in
            // v[14].
            m.Table[t] = v[2 + t];
            if (m.Table[t] < 0 || m.Table[t] > 13)
                return broken(errInvalidCall, QStringLiteral("The move selects an invalid pile value."));
        }
        r.setsMove = true;
    } else if (code == QLatin1String("MP")) {
        r.code = kCodeMP;
        if (host)
            return r;
        // The number starts at position 5 here, not 4, and 0 is refused, unlike in a GS line.
        if (!readPoints(chars(5), false))
            return r;
        r.setsNumber = true;
    } else if (code == QLatin1String("OK")) {
        r.code = kCodeOK;
    } else if (code == QLatin1String("RC")) {
        r.code = kCodeRC;
        // The state goes on as plain text; its numbers are not examined here.
        r.text = chars(4).trimmed();
        r.setsText = true;
    } else if (code == QLatin1String("RS")) {
        r.code = kCodeRS;
    } else if (code == QLatin1String("EG")) {
        r.code = kCodeEG;
    }
    // An unknown code arrives here with kCodeNone and no error.
    return r;
}

qsizetype SliceLength(const QByteArray& waiting, int lines)
{
    qsizetype end = -1;
    for (int i = 0; i < lines; ++i) {
        // Searching from end + 1 steps over the LF just found. For "a\nb\nc" and 2 lines the LFs
        // are at 1 and 3, so the result is 4 and "c" stays waiting.
        end = waiting.indexOf('\n', end + 1);
        if (end < 0)
            return waiting.size();
    }
    return end + 1;
}

QString TakeArrival(NetInbox& inbox, const QString& data, bool online)
{
    const QChar lf = QLatin1Char('\n');
    const bool wasPending = inbox.pending;
    const QString chunk = wasPending ? inbox.held + data : data;
    // Offline, text without a closing LF passes at once only when nothing is pending; a line
    // already begun is still waited for.
    if (chunk.endsWith(lf) || (!online && !wasPending)) {
        inbox.held.clear();
        inbox.pending = false;
        return CapLines(chunk);
    }
    // Capping the held text as well stops an endless line from growing: each arrival is joined to
    // at most 8192 characters of it and cut again, so the surplus is lost until the LF comes.
    inbox.held = CapLines(chunk);
    inbox.pending = true;
    // A stream that never ends a chunk on a line's end hands on its complete
    // lines once it has held enough of them.
    if (inbox.held.size() <= kMaxNetHeldText && inbox.held.count(lf) < kNetLinesPerSlice)
        return QString();
    const int last = inbox.held.lastIndexOf(lf);
    if (last < 0)
        return QString();
    const QString complete = inbox.held.left(last + 1);
    // pending stays true, because what remains is the start of a line and the next arrival must be
    // joined to it.
    inbox.held = inbox.held.mid(last + 1);
    return complete;
}

QStringList SplitArrival(const QString& text)
{
    QStringList lines;
    int start = 0;
    for (;;) {
        const int lf = text.indexOf(QLatin1Char('\n'), start);
        // An LF at the very end belongs to the last piece, so "a\nb\n" gives two lines and no
        // empty third. An empty text gives one empty entry.
        if (lf >= 0 && lf < text.size() - 1) {
            lines << text.mid(start, lf - start + 1);
            start = lf + 1;
        } else {
            lines << text.mid(start);
            return lines;
        }
    }
}
