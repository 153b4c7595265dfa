/*
 * Puts the game into a known state for a test, starts and ends it, and checks what it shows and
 * holds. SetUp clears the globals and fixes the screen and the program folder; TearDown unloads
 * the main form before it lifts these again. An installed home is made once for a build, under a
 * lock, and copied into each test's own home, after which a player can be added and the program
 * started. Card positions are written straight into the game's global arrays. Since nearly all of
 * this is state of the whole process, tests in one process must run one after another.
 */
#include "tests/game/GameFixture.h"

#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "platform/Clock.h"
#include "cardset/trelkin.h"
#include "platform/Component.h"
#include "platform/Folders.h"
#include "platform/Form.h"
#include "platform/NestedLoop.h"
#include "platform/RecordFile.h"
#include "platform/Screen.h"
#include "platform/WrapLabel.h"
#include "shell/frmMenu.h"
#include "shell/frmTip.h"
#include "shell/modMusic.h"

#include "game/modCards.h"
#include "game/modRules.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLockFile>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <set>
#include <sstream>

// These variables outlive a test, so each test would otherwise begin with what the last one in the
// process left behind.
void ResetGameState()
{
    // The game's own variables, every group of them.
    ResetSharedGroups();
    // Those of the records and the menus.
    gGameRecord = GameRecord{};
    gPlayerRecord = PlayerRecord{};
    gRoundsRecord = RoundsRecord{};
    gMenuOpen = gMenuPicked = gMenuNo = gMenuItem = 0;
}

// Empty when the text fits, otherwise a message for the failing assertion. The text is laid out in
// the label's own font, alignment and wrapping; the rectangle it needs may come out larger than
// the box given, and that is the overflow. A need of 110 x 16 in a box of 100 x 20 fails by its
// width alone.
std::string TextOverflow(const QLabel* label)
{
    const QRect box = label->contentsRect();
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect need = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
    if (need.width() <= box.width() && need.height() <= box.height())
        return {};
    std::ostringstream out;
    out << label->objectName().toStdString() << ": the text needs " << need.width() << " x " << need.height()
        << ", the box holds " << box.width() << " x " << box.height();
    return out.str();
}

// Judges a shown label by the pixels its window paints and returns the first problem found, or an
// empty string. The order counts: pixels can be compared only inside the window, and the later
// checks need the ink found before them.
std::string LabelTextProblem(QLabel* label)
{
    QWidget* window = label->parentWidget();
    const QRect box = label->geometry();
    std::ostringstream out;
    out << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\": ";
    if (!window->rect().contains(box)) {
        out << "the label reaches past its window";
        return out.str();
    }
    // The label's letters: what its window shows with the label and not without.
    const QImage with = window->grab().toImage();
    // The label is hidden just for the second picture and shown again before anything is judged,
    // so no return below leaves it hidden.
    label->hide();
    const QImage without = window->grab().toImage();
    label->show();
    // Grows to the smallest rectangle around all changed pixels: changes at 12, 5 and 40, 14 give
    // 29 x 10 pixels from 12, 5. Letters in the background's colour change nothing and leave it
    // null.
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    if (ink.isNull()) {
        out << "no letter shows";
        return out.str();
    }
    // A sibling counts with its whole rectangle, even where it paints nothing. isVisibleTo asks
    // whether it shows whenever the window does, so the window itself need not be on the screen.
    for (QObject* child : window->children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other != nullptr && other != label && !other->isWindow() && other->isVisibleTo(window) &&
            other->geometry().intersects(ink)) {
            out << "letters stand under " << other->objectName().toStdString();
            return out.str();
        }
    }
    // A letter cut off by the label's edge leaves ink on that edge.
    if (ink.left() <= box.left() || ink.right() >= box.right() || ink.top() <= box.top() ||
        ink.bottom() >= box.bottom()) {
        out << "letters are cut at the label's edge (the letters take " << ink.x() << ", " << ink.y() << ", "
            << ink.width() << " x " << ink.height() << "; the label " << box.x() << ", " << box.y() << ", "
            << box.width() << " x " << box.height() << ")";
        return out.str();
    }
    // A label that wraps shows its text whole, or as much as fits ending in an ellipsis.
    if (const auto* wrapping = dynamic_cast<const WrapLabel*>(label)) {
        // Blanks are taken out on both sides, so that it does not matter where the lines break.
        const auto letters = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
        const QString shown = letters(wrapping->Lines().join(QString()));
        const QString whole = letters(label->text());
        // A shortened text passes when the part before the ellipsis begins the whole: "Thegame"
        // and the ellipsis pass for "Thegameisover".
        const bool cut = shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1));
        if (shown != whole && !cut) {
            out << "it shows \"" << wrapping->Lines().join(QLatin1Char('|')).toStdString() << "\"";
            return out.str();
        }
    }
    return {};
}

// Lists every card that is not in exactly one place; empty when all 52 are. The loops start at 1
// because slot 0 of a hand or a pile holds no card: LayPosition keeps a build's position or a
// pile's value there.
std::string CardsOutOfPlace()
{
    int count[53] = {};
    std::ostringstream wrong;
    // A number outside 1 to 52 is reported with its place and not counted, which keeps the index
    // inside count.
    const auto see = [&](int card, const char* where) {
        if (card < 1 || card > 52)
            wrong << "card " << card << " in " << where << "; ";
        else
            ++count[card];
    };
    for (int i = 1; i <= gStockCount; ++i)
        see(gDeck[0][i], "the stock");
    for (int p = 1; p <= 2; ++p) {
        // A 0 in a hand is an empty slot. The other places are bounded by their counts, so a 0
        // found there is reported.
        for (int s = 1; s <= 4; ++s)
            if (gHands[p][s] != 0)
                see(gHands[p][s], "a hand");
        for (int i = 1; i <= gCapturedCount[p]; ++i)
            see(gCaptured[p][i], "a captured pile");
    }
    // Starts at pile 0, where LayPosition puts the card in play.
    for (int t = 0; t <= 12; ++t)
        for (int k = 1; k <= gPileCount[t]; ++k)
            see(gCenter[t][k], "a table pile");
    for (int c = 1; c <= 52; ++c)
        if (count[c] != 1)
            wrong << "card " << c << " " << count[c] << " times; ";
    return wrong.str();
}

// The picture holds the cards in rows of 13. Card 28 has s = 27 / 13 + 1 = 3 and v = 28 - 26 = 2,
// so it is cut out at x = 72, y = 192. The white ground shows wherever the picture is transparent.
QImage FaceAsDrawn(int card)
{
    const int s = (card - 1) / 13 + 1;
    const int v = card - 13 * (s - 1);
    QImage img(71, 96, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, frmStdSm->imgALL->Picture(), 71 * (v - 1) + 1, 96 * (s - 1), 71, 96);
    return img;
}

// The image handed out is owned here and freed on return. EXPECT lets the function go on after a
// failure, so a missing image has to be handled and gives a null QImage. The format is that of
// FaceAsDrawn, which lets the two be compared pixel by pixel.
QImage LibraryFace(int16_t index)
{
    ComPtr<_clsCards> cards(CreateObject(CLSID_clsCards, IID__clsCards));
    QImage* image = nullptr;
    EXPECT_EQ(cards->SetCardImage(&index, &image), hrOk);
    std::unique_ptr<QImage> owned(image);
    return owned ? owned->convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage LibraryBack(int16_t index)
{
    ComPtr<_clsCards> cards(CreateObject(CLSID_clsCards, IID__clsCards));
    QImage* image = nullptr;
    int16_t small = 0;
    EXPECT_EQ(cards->SetCardBack(&index, &small, &image), hrOk);
    std::unique_ptr<QImage> owned(image);
    return owned ? owned->convertToFormat(QImage::Format_ARGB32) : QImage();
}

void SetSongs(const QStringList& songs)
{
    gSongs.Clear();
    for (const QString& song : songs)
        gSongs.Add(song);
}

// A copy of the globals, so a test can take one before a step and compare it with another taken
// after.
Standing Standing::Now()
{
    Standing s{gGameOver, gRoundsPlayed, gGamePoints, gFirstPlayer, {}, {}, {}};
    for (int p = 1; p <= 2; ++p) {
        s.score[p] = gGameScore[p];
        s.won[p] = gRoundHistory[p][0];
        // The end pointer is one past the last element, so rounds 1 to 50 are copied. Slot 0 is
        // the count of rounds won, taken on its own above.
        s.history[p].assign(&gRoundHistory[p][1], &gRoundHistory[p][51]);
    }
    return s;
}

// GoogleTest finds this by its argument type and prints with it when a comparison of two standings
// fails.
void PrintTo(const Standing& s, std::ostream* os)
{
    *os << "game over " << s.gameOver << ", rounds " << s.roundsPlayed << ", target " << s.gamePoints
        << ", first player " << s.firstPlayer << ", scores " << s.score[1] << "-" << s.score[2] << ", rounds won "
        << s.won[1] << "-" << s.won[2] << ", history";
    for (int p = 1; p <= 2; ++p) {
        *os << " [";
        // At most ten rounds are printed. Two standings that differ only in a later round print
        // alike.
        for (size_t r = 0; r < s.history[p].size() && r < 10; ++r)
            *os << (r == 0 ? "" : " ") << s.history[p][r];
        *os << "]";
    }
}

// Deferred deletes wait for an event loop, which a test need not run. Sending them here keeps
// widgets from living on into the next test.
void FlushDeletes()
{
    DeleteReleasedObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GameTest::SetUp()
{
    HomeTest::SetUp();
    ResetGameState();
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    // A fixed screen keeps the layout from depending on the machine the tests run on.
    SetScreenOverride(ScreenMetrics{1280, 1024, 96, 96, 24, 24});
}

void GameTest::TearDown()
{
    if (frmVorano.IsLoaded()) {
        frmVorano->NoSaveOnClose = -1;
        frmVorano.Unload();
    }
    // What was released is destroyed while the screen, clock and folder settings still hold, so no
    // destructor meets the real ones.
    FlushDeletes();
    CloseAllChannels();
    SetScreenOverride(std::nullopt);
    SetClockOverride(nullptr);
    SetProgramFolder(QString());
    HomeTest::TearDown();
}

void RunningGameTest::SetUp()
{
    GameTest::SetUp();
    Install();
    StartProgram();
    // A failed ASSERT inside Install or StartProgram ends only that function, so the outcome is
    // tested here again.
    ASSERT_TRUE(frmVorano.IsLoaded());
}

void PlayerGameTest::SetUp()
{
    GameTest::SetUp();
    StartWithPlayer();
    ASSERT_TRUE(frmVorano.IsLoaded());
    // Shows that the program took up the record StartWithPlayer wrote, and did not merely start.
    ASSERT_EQ(gPlayerNo, 1);
}

// Both ends are included: 14 to 16 gives three cards. A from above to gives none.
std::vector<int> Cards(int from, int to)
{
    std::vector<int> cards;
    for (int c = from; c <= to; ++c)
        cards.push_back(c);
    return cards;
}

// Replaces the whole card state by the given position. Cards the position does not name are shared
// out at the end, so that each of the 52 has one place, as CardsOutOfPlace demands.
void LayPosition(const Position& p)
{
    // The array comes by reference, so sizeof covers all its rows; this holds only for
    // two-dimensional arrays of int.
    const auto clear = [](auto& array) { std::fill_n(&array[0][0], sizeof array / sizeof(int), 0); };
    clear(gDeck);
    clear(gHands);
    clear(gCenter);
    clear(gCaptured);
    clear(gSeen);
    std::fill(std::begin(gPileCount), std::end(gPileCount), 0);
    std::fill(std::begin(gBuildKind), std::end(gBuildKind), 0);
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    std::fill(std::begin(gCapturedCount), std::end(gCapturedCount), 0);
    gStockCount = 0;
    gLastPile = 0;
    gTutorialMode = p.tutorial;
    std::set<int> used;
    // EXPECT fails the test for a card that is repeated or out of range, but the laying goes on.
    const auto place = [&used](int card) {
        EXPECT_TRUE(card >= 1 && card <= 52 && used.count(card) == 0) << "card " << card << " laid twice";
        used.insert(card);
    };
    for (const Pile& pile : p.table) {
        for (size_t k = 0; k < pile.cards.size(); ++k) {
            gCenter[pile.pos][k + 1] = pile.cards[k];
            MarkCardSeen(pile.cards[k]);
            place(pile.cards[k]);
        }
        gPileCount[pile.pos] = static_cast<int>(pile.cards.size());
        gBuildKind[pile.pos] = pile.kind;
        // Slot 0 is the pile's value: the given one for a build, that of the first card for a
        // plain pile. A pile of kind 0 therefore needs at least one card.
        gCenter[pile.pos][0] = pile.kind != 0 ? pile.value : CardValue(pile.cards[0]);
        gSelected[pile.pos] = pile.selected ? gCenter[pile.pos][0] : 0;
        // Slot 0 of a hand names the pile its player owns. Of two piles with the same owner the
        // later one stays.
        if (pile.owner != 0)
            gHands[pile.owner][0] = pile.pos;
    }
    // hand goes to player 2 and human to player 1. A 0 leaves its slot empty, and cards past the
    // fourth are ignored.
    for (size_t s = 0; s < p.hand.size() && s < 4; ++s)
        if ((gHands[2][s + 1] = p.hand[s]) != 0)
            place(p.hand[s]);
    for (size_t s = 0; s < p.human.size() && s < 4; ++s)
        if ((gHands[1][s + 1] = p.human[s]) != 0)
            place(p.human[s]);
    if (p.inPlay != 0) {
        gCenter[0][0] = CardValue(p.inPlay);
        gCenter[0][1] = p.inPlay;
        gPileCount[0] = 1;
        MarkCardSeen(p.inPlay);
        place(p.inPlay);
    }
    for (int card : p.seen)
        MarkCardSeen(card);
    // What is left fills the stock in rising order, then the captured pile of player restTo. With
    // 12 cards laid and a stock of 20, the other 20 are captured. If too few are left, the stock
    // is just shorter.
    for (int c = 1; c <= 52; ++c) {
        if (used.count(c) != 0)
            continue;
        if (gStockCount < p.stock)
            gDeck[0][++gStockCount] = c;
        else
            gCaptured[p.restTo][++gCapturedCount[p.restTo]] = c;
    }
    gTurn = p.turn;
    gFirstPlayer = p.firstPlayer;
    gPlayNumber = p.playNumber;
    gTurnCount = 1;
    gRoundOver = 0;
    gGameOver = 0;
}

// Rewrites one pile and nothing else: the cards are not taken from where they lay before, so the
// caller has to keep each in one place. The count rises before each store, which puts the first
// card into slot 1.
void PutPile(int t, const std::vector<int>& cards, int value, int kind)
{
    gPileCount[t] = 0;
    for (int card : cards)
        gCenter[t][++gPileCount[t]] = card;
    gCenter[t][0] = value;
    gBuildKind[t] = kind;
}

// Replaces the pile; an empty list empties it. Entries beyond the new count stay in the array but
// no longer count.
void GiveCaptured(int player, const std::vector<int>& cards)
{
    gCapturedCount[player] = 0;
    for (int card : cards)
        gCaptured[player][++gCapturedCount[player]] = card;
}

// With an empty root the installer gets the test's environment unchanged and lays its files where
// that points. Otherwise home, data and settings all lie below root.
bool InstallInto(const QString& root)
{
    QProcess installer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!root.isEmpty()) {
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    }
    installer.setProcessEnvironment(env);
    installer.setProcessChannelMode(QProcess::MergedChannels);   // what went wrong is on the standard error
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), {});
    // The wait also fails when the installer never started or took more than 30 seconds, so the
    // exit code is asked only after it.
    const bool ok = installer.waitForFinished(30000) && installer.exitCode() == 0;
    EXPECT_TRUE(ok) << installer.readAllStandardOutput().toStdString();
    return ok;
}

void AddPlayerRecord(const QString& dataPath, const QString& name, const std::function<void(PlayerRecord&)>& change,
                     int recNo)
{
    RecordFile players;
    players.Open(dataPath + QStringLiteral("players.sav"), PlayerRecord::kLength);
    // Starting from the template keeps every field the test does not name at its installed value.
    PlayerRecord player = PlayerRecord::FromBytes(players.Get(kTemplateRecord));
    player.Name = name;
    // Comes after the name is set, so change can replace even that.
    if (change)
        change(player);
    players.Put(recNo, player.ToBytes());
    // In this record the field Speed carries the number of the current player.
    PlayerRecord app = PlayerRecord::FromBytes(players.Get(kAppRecord));
    app.Speed = recNo;
    players.Put(kAppRecord, app.ToBytes());

    // The player's current game, an empty one, unless the test has put one there.
    RecordFile backup;
    // A player's game lies 40 records further on, that of player 3 in record 43. A record of
    // nothing but zero bytes counts as not yet written; any other is left alone.
    backup.Open(dataPath + QStringLiteral("backup.sav"), GameRecord::kLength);
    if (backup.Get(recNo + 40).count('\0') == GameRecord::kLength)
        backup.Put(recNo + 40, EmptyGame().ToBytes());
}

// For a player with no game under way: it is marked as over from the start.
GameRecord EmptyGame()
{
    GameRecord g;
    g.PlayerCount = 2;
    g.GameOver = -1;
    g.GamePoints = 21;
    g.Description = QString(30, QLatin1Char(' '));
    return g;
}

namespace {

// Copies the files and folders below from into to, making the folders and
// keeping every file that is there already, as the installer keeps them.
bool CopyTree(const QString& from, const QString& to)
{
    // Hidden entries have to be asked for, or the iterator would leave them out.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // The part cut off keeps its leading slash: "/a/share/x/y" copied from "/a/share" to
        // "/t/share" becomes "/t/share/x/y".
        const QString target = to + entry.filePath().mid(from.size());
        // QFile::copy refuses to overwrite, so a file that is there already is tested first and
        // counts as done.
        const bool copied = entry.isDir() ? QDir().mkpath(target)
                                          : QFileInfo::exists(target) || QFile::copy(entry.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

// A name for what the program folder holds now: each file's path, size and
// time, so that a new build of anything the installer lays down changes it.
QString StagedFilesKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList entries;
    QDirIterator it(QStringLiteral(VERRANO_STAGE_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        entries << QStringLiteral("%1 %2 %3")
                       .arg(file.filePath())
                       .arg(file.size())
                       .arg(file.lastModified().toMSecsSinceEpoch());
    }
    // Folders are listed in no fixed order; unsorted, the same files could give different keys.
    entries.sort();
    hash.addData(entries.join(QLatin1Char('\n')).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// A home the staged installer laid down, made once for every test program
// and test process of this build and kept in the build folder. Homes of
// earlier builds are removed.
QString PrepareInstalledHome()
{
    const QString folder = QStringLiteral(VERRANO_BINARY_DIR "/tests/installed-homes");
    QDir().mkpath(folder);
    // Held until the function returns. A second process waits here, then finds the home the first
    // one has finished.
    QLockFile lock(folder + QStringLiteral("/lock"));
    if (!lock.lock())
        return {};
    const QString name = StagedFilesKey();
    const QString home = folder + QLatin1Char('/') + name;
    // The marker is written last, so a home left half made by a broken run is not taken for a
    // whole one.
    if (QFileInfo::exists(home + QStringLiteral(".done")))
        return home;
    // Reached only without a finished home for this key, so every folder here is of an earlier
    // build or incomplete. The lock file is neither a folder nor a marker and stays.
    for (const QFileInfo& old : QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (old.isDir())
            QDir(old.filePath()).removeRecursively();
        else if (old.fileName().endsWith(QStringLiteral(".done")))
            QFile::remove(old.filePath());
    }
    if (!InstallInto(home))
        return {};
    WriteFile(home + QStringLiteral(".done"), QByteArray());
    return home;
}

// Prepared once in a process. An empty result is kept too, so after a failure later tests stop in
// Install without running the installer again.
QString InstalledHome()
{
    static const QString home = PrepareInstalledHome();
    return home;
}

} // namespace

// Files already in the test's home are kept, so a test can lay down its own beforehand.
void GameTest::Install()
{
    const QString installed = InstalledHome();
    ASSERT_FALSE(installed.isEmpty()) << "the installer failed";
    // Into the home the environment names now, as the installer would.
    ASSERT_TRUE(CopyTree(installed + QStringLiteral("/share"), qEnvironmentVariable("XDG_DATA_HOME")));
    ASSERT_TRUE(CopyTree(installed + QStringLiteral("/config"), qEnvironmentVariable("XDG_CONFIG_HOME")));
}

// Runs the real installer in the test's environment, where Install copies a result made earlier.
void GameTest::RunTheInstaller() { ASSERT_TRUE(InstallInto(QString())); }

void GameTest::AddCurrentPlayer(const QString& name, const std::function<void(PlayerRecord&)>& change, int recNo)
{
    AddPlayerRecord(DataPath(), name, change, recNo);
}

void GameTest::StartProgram()
{
    // A first run asks for a player. A test that does not answer the dialog
    // itself unloads it (a player cannot: it stays open until a player is
    // chosen) and goes on without a player.
    const bool answered = ModalScript::Pending() != 0;
    // Queued before the main form is loaded, because the dialog runs within that call and nothing
    // after it is reached until the dialog ends.
    if (!answered)
        ModalScript::Act(QStringLiteral("frmName"), [](Form& form) { form.Unload(); });
    frmVorano.get();
    if (!answered) {
        ModalScript::ClearActions();   // not a first run, or start-up ended before it asked
        // The tutorial that a first run opens next is closed as well, and the
        // table waits for a deal as it does without a tutorial.
        if (frmTip.IsLoaded() && frmVorano.IsLoaded()) {
            frmTip.Unload();
            frmVorano->cmdDeal->show();
            frmVorano->lblMessage->clear();
            FlushDeletes();
        }
    }
}

// The order is fixed: the installer's files hold the template for the player's record, and the
// program reads the current player when it starts.
void GameTest::StartWithPlayer()
{
    Install();
    AddCurrentPlayer("Ann");
    StartProgram();
}

// False when the form refuses to close. Pending deletes are carried out either way.
bool GameTest::CloseProgram()
{
    const bool closed = frmVorano->close();
    FlushDeletes();
    return closed;
}

QString GameTest::DataPath() const { return home_.DataHome() + QStringLiteral("/Brindlow/Verrano/Data/"); }
QString GameTest::UserPath() const { return home_.DataHome() + QStringLiteral("/Brindlow/Verrano/User/"); }

// The size of record is taken as the file's record length, so it must be a full record, or n would
// count in wrong steps.
void GameTest::PutRecord(const QString& file, int n, const QByteArray& record)
{
    RecordFile f;
    f.Open(DataPath() + file, static_cast<int>(record.size()));
    f.Put(n, record);
}

// The file exists but holds plain text, so it serves tests of the play list and not of playing.
QString GameTest::SongFile(const QString& name) const
{
    const QString path = home_.Root() + QStringLiteral("/Music/") + name;
    WriteFile(path, "not heard");
    return path;
}

// length must be the record length the file was written with, as it decides where record n begins.
QByteArray GameTest::GetRecord(const QString& file, int n, int length) const
{
    RecordFile f;
    f.Open(DataPath() + file, length);
    return f.Get(n);
}
