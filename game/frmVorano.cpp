#include "game/frmVorano.h"

#include "game/MenuBar.h"
#include "game/frmStdSm.h"
#include "game/frmView.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modSessionEnd.h"
#include "game/modStatus.h"
#include "game/modTableArt.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/DesktopSession.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "shell/frmMenu.h"
#include "shell/frmName.h"
#include "shell/frmSave.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "shell/modBackground.h"
#include "shell/modMenuCommands.h"
#include "shell/modMusic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The program's command line, without the program's own name.
QString CommandLine()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(QLatin1Char(' '));
}

// A start-up step that finds a file the program cannot do without unusable
// ends start-up, saying so in its own words.
struct StartUpRefusal {
    QString text;
};

// Opens one of the record files of the data folder.
void OpenRequiredFile(int channel, const QString& name, int recordLength)
{
    const QString path = gDataPath + name;
    try {
        OpenChannel(channel, path, recordLength);
    } catch (const RuntimeError& e) {
        throw StartUpRefusal{QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf + QStringLiteral("The file \"") +
                             QDir::toNativeSeparators(path) + QStringLiteral("\" cannot be opened: ") +
                             FileOpenProblem(path, true, e.Description()) + QStringLiteral(".")};
    }
}

// Items in words: "a", "a and b", "a, b and c".
QString WordList(QStringList items)
{
    if (items.size() < 2)
        return items.join(QString());
    const QString lastItem = items.takeLast();
    return items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastItem;
}

// Record numbers in words, in the order given: "4", "1 and 2", "1, 3 and 7",
// with three or more in a row as a range ("1 to 10").
QString NumberList(const QList<int>& numbers)
{
    QStringList items;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        if (last - i >= 2) {
            items << QStringLiteral("%1 to %2").arg(numbers[i]).arg(numbers[last]);
        } else {
            for (qsizetype k = i; k <= last; ++k)
                items << QString::number(numbers[k]);
        }
        i = last + 1;
    }
    return WordList(items);
}

// One fault of records of "players.sav", with the records that have it: the
// words for one record and for several, each with %1 for the record numbers.
QString RecordsText(const QList<int>& records, const QString& one, const QString& many)
{
    return (records.size() == 1 ? one : many).arg(NumberList(records));
}

// What is told of damaged records of "players.sav" that have the same problem
// (PlayerRecordProblem), and whether their players' games are still on file.
QString DamagedRecordsText(const QList<int>& records, const QString& problem, bool gameOnFile)
{
    const QString one = QStringLiteral("the record of player %1 holds ") + problem;
    const QString many = QStringLiteral("the records of players %1 hold ") + problem;
    if (gameOnFile)
        return RecordsText(records, one + QStringLiteral(", though \"backup.sav\" still holds the player's game"),
                           many + QStringLiteral(", though \"backup.sav\" still holds their games"));
    return RecordsText(records, one + QStringLiteral(", so it is passed over and kept as it is"),
                       many + QStringLiteral(", so they are passed over and kept as they are"));
}

// What is told of the records of "players.sav" that hold no player: lost,
// blank ones whose player's game is still on file; damaged, by each problem
// of PlayerRecordProblem and whether the player's game is still on file, the
// records that have it.
QStringList NoPlayerProblems(const QList<int>& lost, const std::map<std::pair<QString, bool>, QList<int>>& damaged)
{
    QStringList problems;
    if (!lost.isEmpty())
        problems << RecordsText(lost,
                                QStringLiteral("the record of player %1 has lost its name, though \"backup.sav\" "
                                               "still holds the player's game"),
                                QStringLiteral("the records of players %1 have lost their names, though "
                                               "\"backup.sav\" still holds their games"));
    // Those whose games are still on file first: their owners are told what to do.
    for (const bool gameOnFile : {true, false})
        for (const auto& [fault, records] : damaged)
            if (fault.second == gameOnFile)
                problems << DamagedRecordsText(records, fault.first, gameOnFile);
    return problems;
}

// What is told of players whose statistics were put right, for what was
// wrong with them (PlayerFiguresProblem): each as its name and record number
// ("Bob (player 2)").
QString MendedFiguresText(const QString& problem, const QStringList& players)
{
    const bool one = players.size() == 1;
    if (problem == kMoreWinsThanGames)
        return (one ? QStringLiteral("%1 had more wins than games played, and the wins are put right to the games "
                                     "played")
                    : QStringLiteral("%1 had more wins than games played, and their wins are put right to the "
                                     "games played"))
            .arg(WordList(players));
    return one ? QStringLiteral("the number of games of %1 was impossible and is put right to 0").arg(players[0])
               : QStringLiteral("the numbers of games of %1 were impossible and are put right to 0")
                     .arg(WordList(players));
}

// The start's message on a damaged "players.sav": what is wrong (problem),
// who plays on (keptPlayer, empty when the player chooses again) and, when
// lost players' games are on file, what becomes of them.
QString PlayersFileMessage(const QString& problem, const QString& keptPlayer, bool lostGames)
{
    QString text = QStringLiteral("The player file \"players.sav\" is damaged: ") + problem + QStringLiteral(".") +
                   kCrLf + kCrLf + QStringLiteral("Every player's record that is intact is kept");
    text += keptPlayer.isEmpty() ? QStringLiteral(". Please choose your player.")
                                 : QStringLiteral("; you play on as ") + keptPlayer + QStringLiteral(".");
    if (lostGames)
        text += QStringLiteral(" A lost player's game stays on file for its owner: when you ") +
                (keptPlayer.isEmpty() ? QStringLiteral("enter a name that is not in the list")
                                      : QStringLiteral("make a new player (Change/New Player, Ctrl+P)")) +
                QStringLiteral(", you are shown the game and asked whether it is yours.");
    return text;
}

} // namespace

const std::vector<int>& SoundResourceNumbers()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> n;
        for (int id = 106; id <= 124; ++id)
            if (id != 114 && id != 116 && id != 123)
                n.push_back(id);
        return n;
    }();
    return numbers;
}

QString ScreenWarningText(int32_t screenWidthTw, int largeFonts)
{
    if (screenWidthTw >= 12000)
        return {};
    QString text = QStringLiteral("Verrano was designed for a minimum 800x600 screen resolution.") + kCrLf +
                   QStringLiteral("The game will not display properly on your monitor.");
    if (largeFonts == -1)
        text += kCrLf + kCrLf +
                QStringLiteral("Your display is set to use Large Fonts. This reduces your screen "
                               "resolution to below 800x600.") +
                kCrLf +
                QStringLiteral("To change your font setting open your desktop's Display settings and "
                               "set the scale to 100%.");
    return text;
}

bool StoredGeometryFits(int height, int left, int top, int width, int32_t screenWidthTw, int32_t screenHeightTw)
{
    return 8000 < height && height <= screenHeightTw && 11000 < width && width <= screenWidthTw && 0 <= top &&
           2 * static_cast<int64_t>(top) < screenHeightTw && 0 <= left &&
           static_cast<int64_t>(left) + width <= screenWidthTw;
}

namespace {

// The window's back colour as designed, which the status bar keeps.
constexpr int32_t kDesignBackColor = 0x00808000;

} // namespace

FrmVorano::FrmVorano() : Form(QStringLiteral("frmVorano"))
{
    setWindowTitle(QStringLiteral("Verrano by Brindlow"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromBgr(kDesignBackColor));
    setPalette(pal);
    CreateTableControls();
    CreateFrameControls();
    InstallKeyPreview(this);
    connect(cmdDeal, &QAbstractButton::clicked, this, &FrmVorano::cmdDeal_Click);
}

namespace {

QFont Arial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption = QString())
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

void Colour(QLabel* label, int32_t back, int32_t text)
{
    label->setAutoFillBackground(back >= 0);
    QPalette pal = label->palette();
    if (back >= 0)
        pal.setColor(QPalette::Window, ColorFromBgr(back));
    pal.setColor(QPalette::WindowText, ColorFromBgr(text));
    label->setPalette(pal);
}

void SingleBorder(QLabel* label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

PictureButton* NewButton(QWidget* parent, const QString& name, ButtonArt art, int width, int height)
{
    auto* button = new PictureButton(parent, name);
    button->SetPictures(ButtonPicture(art, width, height), ButtonPicture(art, width, height, true),
                        ButtonPicture(art, width, height, false, true));
    button->resize(width, height);
    return button;
}

} // namespace

// The controls as the window is designed; the table's routines size and
// place them.
void FrmVorano::CreateTableControls()
{
    picTable = new PictureBox(this, QStringLiteral("picTable"));
    picTable->SetBackground(true);
    picTable->SetBackColor(BgrFromColor(palette().color(QPalette::Base)));
    NewCardBox(QStringLiteral("picCenter"), 0, QString())->hide();
    NewCardBox(QStringLiteral("picPlay"), 1, QStringLiteral("Your cards"));
    NewCardBox(QStringLiteral("picCapture"), 1, QStringLiteral("Your Captured Cards"));
    NewCardBox(QStringLiteral("picCapture"), 2, QStringLiteral("Captured Cards"));
    NewCardBox(QStringLiteral("picStock"), 0, QStringLiteral("Stock"));
    NewCardBox(QStringLiteral("picSmoke"), 0, QString())->hide();

    for (int i : {1, 2}) {
        QLabel* frame = NewLabel(this, QStringLiteral("lblCaptured"));
        frame->resize(85, 109);
        Colour(frame, 0x000000, 0x000000);
        SingleBorder(frame);
        lblCaptured.Set(i, frame);
        frame->stackUnder(picCapture(i));
    }
    const QString pileCaptions[] = {QStringLiteral("Your Captures"), QStringLiteral("Opponent's")};
    for (int i : {0, 1}) {
        auto* caption = new ImageBox(this, QStringLiteral("imgLblCaptured"), i);
        caption->SetPicture(CaptionPicture(pileCaptions[i], 87, 16));
        imgLblCaptured.Set(i, caption);
    }
    imgStock = new ImageBox(this, QStringLiteral("imgStock"));
    imgStock->SetPicture(CaptionPicture(QStringLiteral("Stock"), 43, 16));
    imglblTable = new ImageBox(this, QStringLiteral("imglblTable"));
    imglblTable->SetPicture(CaptionPicture(QStringLiteral("Table"), 72, 21));
    imgPlayer = new ImageBox(this, QStringLiteral("imgPlayer"));
    imgPlayer->SetPicture(CaptionPicture(QStringLiteral("Your Hand"), 87, 16));

    cmdDeal = NewButton(this, QStringLiteral("cmdDeal"), ButtonArt::Deal, 78, 31);
    cmdDone = NewButton(this, QStringLiteral("cmdDone"), ButtonArt::EndTurn, 92, 42);
    cmdDone->hide();
    cmdUndo = NewButton(this, QStringLiteral("cmdUndo"), ButtonArt::Undo, 32, 30);
    cmdUndo->setToolTip(QStringLiteral("Undo Move"));
    cmdUndo->hide();
    cmdMusic = NewButton(this, QStringLiteral("cmdMusic"), ButtonArt::Music, 26, 26);
    cmdMusic->setToolTip(QStringLiteral("Music On/Off Right-Click to change song"));

    // The table's messages name players: a long name wraps within them.
    lblMessage = new WrapLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(Arial(12));
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTurn = new WrapLabel(this);
    lblTurn->setObjectName(QStringLiteral("lblTurn"));
    lblTurn->setFont(Arial(14.25));
    lblTurn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMatch = NewLabel(this, QStringLiteral("lblMatch"), QStringLiteral("Match Complete!"));
    lblMatch->setFont(Arial(12));
    lblMatch->setAlignment(Qt::AlignCenter);
    lblMatch->setWordWrap(true);
    lblMatch->setMargin(4);
    Colour(lblMatch, 0x00C0FFFF, 0x00404000);
    lblMatch->hide();
    lblScoring = NewLabel(this, QStringLiteral("lblScoring"), QStringLiteral("Scoring:"));
    lblScoring->setWordWrap(true);
    lblScoring->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblScoring->setMargin(4);
    Colour(lblScoring, 0x00E0E0E0, 0x000000);
    SingleBorder(lblScoring);
    lblScoring->hide();
    lblCombineSelected = NewLabel(this, QStringLiteral("lblCombineSelected"));
    lblCombineSelected->resize(81, 106);
    Colour(lblCombineSelected, 0x000000FF, 0x000000);
    SingleBorder(lblCombineSelected);
    lblCombineSelected->hide();

    imgIcon = new ImageBox(this, QStringLiteral("imgIcon"));
    imgIcon->SetStretch(true);
    imgIcon->resize(51, 51);
    imgIcon->hide();
    imgLogo = new ImageBox(this, QStringLiteral("imgLogo"));
    imgLogo->hide();
    QLabel* info = NewLabel(this, QStringLiteral("Label9"));
    info->setFont(Arial(12));
    Colour(info, -1, 0x00000080);
    info->hide();
    Label9.Set(0, info);
    StatusMsg = NewLabel(this, QStringLiteral("StatusMsg"));
    StatusMsg->setFont(Arial(12));
    StatusMsg->setWordWrap(true);
    StatusMsg->setAlignment(Qt::AlignCenter);
    StatusMsg->setMargin(6);
    Colour(StatusMsg, 0x00C0FFFF, 0x00000080);
    SingleBorder(StatusMsg);
    StatusMsg->hide();
    ImgTurn1 = new ImageBox(this, QStringLiteral("ImgTurn1"));
    ImgTurn1->SetPicture(TurnMarkerPicture(true));
    ImgTurn1->setToolTip(QStringLiteral("It's your turn!"));
    ImgTurn1->hide();
    ImgTurn2 = new ImageBox(this, QStringLiteral("ImgTurn2"));
    ImgTurn2->SetPicture(TurnMarkerPicture(false));
    ImgTurn2->setToolTip(QStringLiteral("It's your opponent's turn."));
    ImgTurn2->hide();

    // Labels and images lie behind every card box, and the table behind them all.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w != nullptr && qobject_cast<PictureBox*>(w) == nullptr && qobject_cast<PictureButton*>(w) == nullptr)
            w->stackUnder(picCenter(0));
    }

    StatusBar1 = new StatusBar(this);
    // The status bar is a control of its own: it keeps its colour whatever
    // back colour the window is given (a plain window background is the mat's).
    QPalette barPalette = StatusBar1->palette();
    barPalette.setColor(QPalette::Window, ColorFromBgr(kDesignBackColor));
    StatusBar1->setPalette(barPalette);
    CreateStatusPanels(*StatusBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FrmVorano::Timer1_Timer);
    connect(cmdDone, &QAbstractButton::clicked, this, [] { EndTurnClick(); });
    connect(cmdUndo, &QAbstractButton::clicked, this, [] { UndoClick(); });
    picTable->lower();
}

void FrmVorano::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    RunHandler([this] {
        StatusBar1->setGeometry(0, height() - StatusBar1->height(), width(), StatusBar1->height());
        Form_Resize();
    });
}

PictureBox* FrmVorano::NewCardBox(const QString& name, int index, const QString& toolTip)
{
    auto* box = new PictureBox(this, name, index);
    box->SetSize(kCardWidth, kCardHeight);
    box->SetBackColor(0xFFFFFF);
    box->setToolTip(toolTip);
    if (name == QStringLiteral("picPlay"))
        connect(box, &PictureBox::MouseDown, this, [index](int button, int, int, int) { HandBoxMouseDown(index, button); });
    else if (name == QStringLiteral("picCenter") && index != 0)
        connect(box, &PictureBox::MouseDown, this, [index](int button, int, int, int) { TablePileMouseDown(index, button); });
    else if (name == QStringLiteral("picStock"))
        connect(box, &PictureBox::MouseDown, this, [](int button, int, int, int) {
            // The developer's look at the next cards of the stock.
            RunHandler([button] {
                if (button == vbRightButton && gDevMode == -1)
                    frmView->ViewCards(QStringLiteral("picStock"), 0);
            });
        });
    ControlArray<PictureBox>* arrays[] = {&picCenter, &picPlay, &picCapture, &picStock, &picSmoke};
    for (ControlArray<PictureBox>* array : arrays)
        if (array->Name() == name)
            array->Set(index, box);
    return box;
}

// Start-up traps every run-time error: a missing file, or a component that
// cannot be created, lets it go on after the step that failed; anything else
// ends the program without storing anything.
bool FrmVorano::RunStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const StartUpRefusal& refusal) {
        EndStartUp(refusal.text);
    } catch (const RuntimeError& e) {
        if (e.Number() == errFileNotFound)
            return true;
        if (e.Number() == errCantCreateObject) {
            gNoIntroMusic = -1;
            gNoMediaPlayer = -1;
            return true;
        }
        FailStartUp(e.Number(), e.Description());
    } catch (const std::exception& e) {
        FailStartUp(errInvalidCall, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void FrmVorano::FailStartUp(int number, const QString& description)
{
    QString text = QStringLiteral("Unexpected error while setting up ") + AppTitle() + kCrLf +
                   QStringLiteral("Error # ") + Str(number) + QStringLiteral(" occurred: ") + kCrLf + description;
    // Everything start-up writes goes into the data folder.
    if (number == errDiskFull)
        text += kCrLf + kCrLf + MakeRoomText();
    EndStartUp(text);
}

void FrmVorano::EndStartUp(const QString& text)
{
    if (gClosing == 0)
        MsgBox(text, vbCritical);
    CleanUpStuff();
    gBusy = 0;
    NoSaveOnClose = -1;
    Unload();
}

namespace {

// Tells what the start found damaged in "backup.sav" when it put back
// tutorial positions (1..10) in place of damaged records: those, and the
// saved games that are damaged too, which stay as they are.
void ReportBackupDamage(const QList<int>& tutorialPutBack)
{
    if (tutorialPutBack.isEmpty())
        return;
    QList<int> damagedSlots;
    for (int n = kFirstSaveSlot; n <= kLastSaveSlot; ++n)
        if (IsDamagedSlot(n))
            damagedSlots << n;
    const qsizetype count = tutorialPutBack.size();
    QString text = QStringLiteral("The file \"backup.sav\" could not be read in full: ") +
                   (count == 1 ? QStringLiteral("one of the tutorial's positions was damaged")
                               : QStringLiteral("%1 of the tutorial's positions were damaged").arg(count));
    if (!damagedSlots.isEmpty())
        text += (damagedSlots.size() == 1 ? QStringLiteral(", and so is the saved game in slot %1")
                                          : QStringLiteral(", and so are the saved games in slots %1"))
                    .arg(NumberList(damagedSlots));
    text += QStringLiteral(".") + kCrLf + kCrLf +
            (count == 1 ? QStringLiteral("The position has been put back.")
                        : QStringLiteral("The positions have been put back."));
    if (!damagedSlots.isEmpty())
        text += QStringLiteral(" A damaged saved game cannot be restored: the Saved Games window shows it as "
                               "\"damaged game\", and a game can be saved over it.");
    MsgBox(text, vbExclamation);
}

} // namespace

void FrmVorano::Form_Load()
{
    HookWaitsToClosing();

    if (instance_.AnotherCopyRunning(GetAppDataFolder())) {
        MsgBox(QStringLiteral("The game is already running. Please check the task bar or the desktop's system monitor."),
               vbCritical);
        NoSaveOnClose = -1;
        Unload();
        return;
    }

    gAppPath = ProgramFolder();
    const QString base = GetAppDataFolder();
    if (base.isEmpty()) {
        // Without a home folder the data folder would be "/Data/" at the root
        // of the file system: nothing of the player's can be found there.
        MsgBox(QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf +
                   QStringLiteral("Your home folder is not known (neither HOME nor XDG_DATA_HOME is set), so your "
                                  "players and games cannot be found."),
               vbCritical);
        NoSaveOnClose = -1;
        Unload();
        return;
    }
    gDataPath = base + QStringLiteral("/Data/");
    gUserPath = base + QStringLiteral("/User/");
    gDocsPath = GetSpecialFolder(CSIDL_PERSONAL);

    if (CommandLine().left(6).toUpper() == QStringLiteral("/KWMFO"))
        gDevMode = -1;

    if (FileExists(gDataPath + QStringLiteral("players.sav")) == 0) {
        MsgBox(QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf + QStringLiteral("Files are missing."),
               vbCritical);
        NoSaveOnClose = -1;
        Unload();
        return;
    }
    if (FileExists(gAppPath + QStringLiteral("/Data/LastRound.wav")) == 0) {
        MsgBox(QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf +
                   QStringLiteral("Files are missing or corrupt."),
               vbCritical);
        NoSaveOnClose = -1;
        Unload();
        return;
    }

    const std::function<void()> steps[] = {
        [] { OpenRequiredFile(kBackupChannel, QStringLiteral("backup.sav"), GameRecord::kLength); },
        [] { ReportBackupDamage(PutBackTutorialPositions()); },
        [] { OpenRequiredFile(kPlayersChannel, QStringLiteral("players.sav"), PlayerRecord::kLength); },
        [] {
            const bool existed = FileExists(gDataPath + QStringLiteral("rounds.sav")) != 0;
            OpenRequiredFile(kRoundsChannel, QStringLiteral("rounds.sav"), RoundsRecord::kLength);
            if (!existed)
                ClearRoundHistory(1, 10);
        },
        [this] {
            GetPlayerRecord(kAppRecord);
            gPlayerNo = gPlayerRecord.Speed;
            bool playerKept = true;
            bool lostGames = false;
            const QString problem = PlayersFileProblem(playerKept, lostGames);
            if (problem.isEmpty())
                return;
            // The damaged records stay as they are; without a current player
            // the player chooses again.
            if (!playerKept)
                gPlayerNo = 0;
            const QString kept =
                gPlayerNo != 0 ? PlayerNameOnFile(PlayerRecord::FromBytes(ReadRecord(kPlayersChannel, gPlayerNo)))
                               : QString();
            MsgBox(PlayersFileMessage(problem, kept, lostGames), vbExclamation);
            choosePlayer_ = gPlayerNo == 0;
        },
        // A new player starts with the template's options: a lost template is
        // put back before the player dialog can ask for one.
        [] { PutBackPlayerTemplate(); },
        [] {
            if (gPlayerNo != 0) {
                GetPlayerRecord(gPlayerNo);
                gNoIntroMusic = gPlayerRecord.NoIntroMusic;
            } else {
                gNoIntroMusic = 0;
            }
        },
        [] {
            frmSplash->Show();
            // Start-up goes on once the splash is on screen, and at the
            // latest after a tenth of a second.
            const auto painted = std::make_shared<bool>(false);
            AfterFirstPaint(frmSplash.get(), [painted] { *painted = true; });
            WaitUntil([painted] { return *painted; }, 0.1);
        },
        [this] {
            // Once the table is on screen: the program's icon, which held up
            // each window's showing by as long again as the showing took
            // (a 256-pixel picture, decoded and handed to the window manager),
            // then the media back-end, which takes a moment to start, and the
            // intro march with it.
            AfterFirstPaint(this, [] {
                QGuiApplication::setWindowIcon(QIcon(ProgramPicture(QStringLiteral("icon"))));
                RunHandler(StartMusic);
            });
        },
        [this] {
            const ScreenMetrics screen = CurrentScreen();
            ScreenWidthPx = screen.widthPx;
            gScreenWidthTw = static_cast<int32_t>(std::lround(PixelsToTwipsX(screen.widthPx)));
            gColorBits = screen.colorBits;
            ScreenHeightPx = screen.heightPx;
            gScreenHeightTw = static_cast<int32_t>(std::lround(PixelsToTwipsY(screen.heightPx)));
            gCaptionHeight = screen.captionHeightPx;
            gLargeFonts = IsNormalDpi() == 0 ? -1 : 0;
        },
        [] {
            const QString warning = ScreenWarningText(gScreenWidthTw, gLargeFonts);
            if (!warning.isEmpty())
                MsgBox(warning, vbCritical);
        },
        [this] {
            resize(ScreenWidthPx, height());
            pixelScale_ = true;
        },
        [this] { OpenDoor(); },
        [this] {
            imgLogo->show();
            ShowMainWindow();
            frmSplash.Unload();
        },
        [] { ReadStartupRecord(); },
        [this] {
            if (choosePlayer_) {
                frmName->ShowModal();
                return;
            }
            if (gPlayerNo != 0)
                return;
            WithPlayList(CreateDefaultMusicList);
            frmName->ShowModal();
            frmTip->Show();
        },
        [this] {
            if (gTutorialMode == -1)
                cmdDeal->hide();
        },
    };
    for (const auto& step : steps)
        if (!RunStep(step))
            return;
    startedUp_ = true;
    // An end the desktop asked for while the program started is carried out now.
    if (DesktopSession::Ending())
        QTimer::singleShot(0, this, [] { RunHandler(EndSession); });
}

QString FrmVorano::PlayersFileProblem(bool& playerKept, bool& lostGames)
{
    RecordFile& players = Channel(kPlayersChannel);
    // The file ships with the application record and the new players' template.
    const qint64 size = QFileInfo(players.Path()).size();
    QStringList problems;
    if (size < qint64{kTemplateRecord} * PlayerRecord::kLength)
        problems << QStringLiteral("it is cut short");
    // The installer and the program write blanks into the application
    // record's name: one of zero bytes that the file holds has been wiped.
    if (size >= qint64{kAppRecord} * PlayerRecord::kLength && IsBlankRecord(players.GetWhole(kAppRecord)))
        problems << QStringLiteral("the record that names the current player has been wiped");
    playerKept = true;
    lostGames = false;
    if (gPlayerNo < 0 || gPlayerNo > 10) {
        problems << QStringLiteral("it names player %1, who cannot exist").arg(gPlayerNo);
        playerKept = false;
    }
    // Each player's record: one that holds no player and whose player's game
    // is still on file has lost its player; a damaged one without a game is
    // passed over; a player's impossible figures are put right.
    QList<int> lost;
    std::map<std::pair<QString, bool>, QList<int>> damaged;
    std::map<QString, QStringList> mended;
    for (int n = 1; n <= 10; ++n) {
        PlayerRecord r = PlayerRecord::FromBytes(players.GetWhole(n));
        const QString problem = PlayerRecordProblem(r);
        const bool gameOnFile = HoldsCurrentGame(n);
        if (!problem.isEmpty()) {
            damaged[{problem, gameOnFile}] << n;
        } else if (TrimmedName(r).isEmpty()) {
            if (gameOnFile)
                lost << n;
            else if (n == gPlayerNo)
                problems << QStringLiteral("the current player's record holds no name");
        } else if (const QString figures = PlayerFiguresProblem(r); !figures.isEmpty()) {
            MendPlayerFigures(r);
            players.Put(n, r.ToBytes());
            mended[figures] << QStringLiteral("%1 (player %2)").arg(TrimmedName(r)).arg(n);
        }
        if (n == gPlayerNo && PlayerNameOnFile(r).isEmpty())
            playerKept = false;
    }
    lostGames = !lost.isEmpty() || std::any_of(damaged.begin(), damaged.end(),
                                               [](const auto& fault) { return fault.first.second; });
    problems << NoPlayerProblems(lost, damaged);
    for (const auto& [figures, names] : mended)
        problems << MendedFiguresText(figures, names);
    return problems.join(QStringLiteral("; "));
}

void FrmVorano::ShowMainWindow()
{
    if (!maximized_) {
        showNormal();
        return;
    }
    // Without a window manager nobody maximises the window for us.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void FrmVorano::OpenDoor()
{
    GetPlayerRecord(kAppRecord);
    const PlayerStats& stored = gPlayerRecord.Stats[1];
    int32_t w = ScreenWidthPx;
    if (stored.A != 0 && StoredGeometryFits(stored.A, stored.B, stored.C, stored.D, gScreenWidthTw, gScreenHeightTw)) {
        maximized_ = false;
        resize(TwipsToPxX(stored.D), TwipsToPxY(stored.A));
        w = width();
        move(TwipsToPxX(stored.B), TwipsToPxY(stored.C));
    } else {
        maximized_ = true;
    }

    gPlayerCount = 2;
    SetUpTableControls();
    SetUpSounds();
    WithPlayList(LoadMusicList);
    gPlayFrom = 2;

    if (gPlayerNo != 0) {
        LoadPlayer(gPlayerNo);
    } else {
        LoadPlayer(kTemplateRecord);
        ReadCpuMhz(-1);
        PutPlayerRecord(kTemplateRecord);
        if (gScreenWidthTw > 19000) {
            // A first run on a large screen opens in a window of its own,
            // centred, so that the next start can restore it.
            maximized_ = false;
            const int height = TwipsToPxY(11130);
            const int width = TwipsToPxX(18420);
            resize(width, height);
            move((ScreenWidthPx - width) / 2, std::max(0, (ScreenHeightPx - height) / 4));
            w = 1024;
        }
    }

    // Halves round to even, which centres the 564-pixel table.
    gTableLeft = static_cast<int>(std::lrint(w / 2.0 - 282));
    LayoutTable();
    SizeTableAndLabels();
    ClearTable();
    gCompactLayout = gPlayerRecord.CompactLayout;
    if (gCompactLayout == -1)
        LayoutCompact();
    gRoundOver = -1;
}

void FrmVorano::WithPlayList(const std::function<void()>& step)
{
    if (playListSkipped_)
        return;
    try {
        step();
    } catch (const RuntimeError& e) {
        playListSkipped_ = true;
        ReportSkippedFile(QStringLiteral("The play list"), MusicListPath(),
                          FileOpenProblem(MusicListPath(), false, e.Description()));
    }
}

void FrmVorano::SetUpSounds()
{
    for (int n : SoundResourceNumbers()) {
        const QString path = gDataPath + QStringLiteral("~%1.tmp").arg(n);
        if (ExtractResourceFile(n, QStringLiteral("SOUND"), path) == 0)
            soundFiles_ << path;
    }
}

void FrmVorano::Form_QueryUnload(int& cancel, int /*unloadMode*/)
{
    frmMenu.Unload();
    if (NoSaveOnClose != 0)
        return;
    // A close waits while an action or the tutorial runs, and while any
    // handler is at work (a part of a move made with the mouse, a menu
    // command): every wait ends at once, and when the last working handler
    // returns the close is carried out. A handler at rest (an open drop-down,
    // a play list) lets the close go through.
    const bool working = gBusy == -1 || HandlersRunning() > 0;
    if (working || gTutorialMode == -1) {
        cancel = -1;
        closeWaiting_ = closeWaiting_ || working;
        gTutorialMode = 0;
        gTutorialGo = -1;
        gClosing = -1;
        gBusy = 0;
        return;
    }
    ExitLeft(1);
}

void FrmVorano::Form_Unload(int& cancel)
{
    if (NoSaveOnClose != 0)
        return;
    if (gBusy == -1)
        cancel = -1;
}

void FrmVorano::CloseIfRequested()
{
    if (!closeWaiting_)
        return;
    closeWaiting_ = false;
    gBusy = 0;
    Unload();
}

void CloseMainWindowIfRequested()
{
    if (frmVorano.IsLoaded())
        frmVorano->CloseIfRequested();
}

// The window geometry goes into the application record in twips: zeros for a
// maximised window, unchanged for a minimised one. A geometry that does not fit
// the record's 16-bit fields is stored as zeros too.
void FrmVorano::StoreGeometry()
{
    PlayerStats& g = gPlayerRecord.Stats[1];
    if (isMinimized())
        return;
    g = PlayerStats{};
    if (isMaximized() || isFullScreen())
        return;
    // The position is the frame's and the size the window's own, which is what
    // move() and resize() take back at the next start.
    const long values[] = {std::lround(PixelsToTwipsY(height())), std::lround(PixelsToTwipsX(pos().x())),
                           std::lround(PixelsToTwipsY(pos().y())), std::lround(PixelsToTwipsX(width()))};
    for (long v : values)
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
            return;
    g.A = static_cast<int>(values[0]);
    g.B = static_cast<int>(values[1]);
    g.C = static_cast<int>(values[2]);
    g.D = static_cast<int>(values[3]);
}

// An online game ends with its connection, and the program's end is one: the
// opponent's record keeps the match for resuming, and the player's own game
// and round history are stored as an online game's end leaves them, with no
// game running. What is on the table is left as it is.
void FrmVorano::StoreOnlineGameEnd()
{
    KeepNetMatch();
    GameRecord none = NoGameRecord();
    none.PlayerCount = gPlayerCount;
    none.GamePoints = gGamePoints;
    Channel(kBackupChannel).Put(CurrentGameRecord(gPlayerNo), none.ToBytes());
    Channel(kRoundsChannel).Put(gPlayerNo, RoundsRecord{}.ToBytes());
}

void FrmVorano::StoreForNextStart(bool withGeometry, bool settled)
{
    // Without a current player (a first run whose player dialog was
    // dismissed) there is no player record or current game to store.
    if (gPlayerNo != 0)
        SavePlayer();
    GetPlayerRecord(kAppRecord);
    gPlayerRecord.Speed = gPlayerNo;
    if (withGeometry)
        StoreGeometry();
    PutPlayerRecord(kAppRecord);
    if (gPlayerNo != 0 && gNetGame != kNetOffline && gNetGame != kNetConnecting)
        StoreOnlineGameEnd();
    else if (gPlayerNo != 0)
        settled ? StoreCurrentGame(gPlayerNo) : StoreCurrentStanding(gPlayerNo);
    // Between operations the buffer holds the current player's record (the
    // new players' template before there is one), as start-up left it.
    GetPlayerRecord(gPlayerNo != 0 ? gPlayerNo : kTemplateRecord);
}

void FrmVorano::ExitLeft(int whoClosed)
{
    gClosing = -1;
    gBusy = 0;
    try {
        StoreForNextStart(true, true);
    } catch (const RuntimeError& e) {
        // The player learns that the game was not stored; the close goes on,
        // and cleans up all the same.
        NoSaveOnClose = -1;
        ShowGameNotStored(e.Number(), e.Description());
    }
    CloseChannel(kBackupChannel);
    CloseChannel(kPlayersChannel);
    CloseChannel(kRoundsChannel);
    CleanUpStuff();
    if (whoClosed == 0) {
        NoSaveOnClose = -1;   // everything is stored and cleaned already
        Unload();
    }
}

void FrmVorano::CleanUpStuff()
{
    try {
        if (IsMusicPlaying())
            StopMusic();
    } catch (const RuntimeError&) {
    }
    StopSounds();
    RemoveSoundFiles();
    for (Form* form : Form::LoadedForms())
        if (form->Name() != QStringLiteral("frmVorano"))
            form->Unload();
}

void FrmVorano::RemoveSoundFiles()
{
    // Only the files this run wrote: other ".tmp" files in the folder are the user's.
    for (const QString& path : std::as_const(soundFiles_))
        QFile::remove(path);
    soundFiles_.clear();
}

// ---- The frame: menu bar, music button, clicks, resizing ---------------------

namespace {

void PlayMenuSound(int number)
{
    if (gSoundOff != kSoundOff)
        PlaySoundFile(gDataPath + QStringLiteral("~%1.tmp").arg(number));
}

} // namespace

int MenuBarRegion(int x, int y)
{
    if (y <= kMenuBandTop || y >= kMenuBandBottom)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (kMenuBarRegions[i].left < x && x < kMenuBarRegions[i].right)
            return i + 1;
    return 0;
}

QPointF DropDownPlace(int menu, double windowLeftTw, double windowTopTw, int panelHeightPx, int captionHeightPx,
                      int menuStyle, int largeFonts)
{
    const bool large = largeFonts == -1;
    const double top = windowTopTw + (panelHeightPx / 2.0 + captionHeightPx) * TwipsPerPixelY() + (large ? 250 : 300);
    double left = 0;
    switch (menu) {
    case kGameMenu: left = menuStyle != 0 ? 600 : 400; break;
    case kSettingsMenu: left = large ? 2200 : 2850; break;
    case kInternetMenu: left = large ? 4100 : 5200; break;
    case kHelpMenu: left = large ? 6000 : 7550; break;
    default: break;
    }
    return {windowLeftTw + left, top};
}

QPointF MusicMenuPlace(const QRectF& windowTw, double buttonTopTw, double menuWidthTw, double menuHeightTw)
{
    return {windowTw.left() + windowTw.width() - menuWidthTw, buttonTopTw - menuHeightTw};
}

double MusicMenuRoomTw(double buttonTopTw, double screenTopTw) { return buttonTopTw - screenTopTw; }

bool IsRunningTallyClick(int button, double xTw) { return button == vbRightButton && 9000 <= xTw && xTw < 12500; }

void FrmVorano::CreateFrameControls()
{
    setMouseTracking(true);

    picPanel = new PictureBox(this, QStringLiteral("picPanel"));
    picPanel->SetBackColor(0x000000);
    picPanel->move(0, 0);
    picPanel->setMouseTracking(true);
    picPanel->hide();
    connect(picPanel, &PictureBox::MouseDown, this,
            [this](int, int, int x, int y) { RunHandler([this, x, y] { picPanel_MouseDown(x, y); }); });
    connect(picPanel, &PictureBox::MouseMove, this,
            [this](int, int, int x, int y) { RunHandler([this, x, y] { picPanel_MouseMove(x, y); }); });

    imgMenu = new ImageBox(this, QStringLiteral("imgMenu"));
    imgMenu->SetPicture(MenuHandlePicture());
    imgMenu->move(2, 0);
    imgMenu->setMouseTracking(true);
    imgMenu->setToolTip(QStringLiteral("Menu"));
    connect(imgMenu, &ImageBox::MouseMove, this, [this] { RunHandler([this] { imgMenu_MouseMove(); }); });

    imgTipUp = new ImageBox(this, QStringLiteral("imgTipUp"));
    imgTipUp->SetPicture(TipArrowPicture(true));
    imgTipUp->hide();
    imgTip = new ImageBox(this, QStringLiteral("imgTip"));
    imgTip->SetPicture(TipArrowPicture(false));
    imgTip->hide();

    connect(cmdMusic, &QAbstractButton::clicked, this, [this] { RunHandler([this] { cmdMusic_Click(); }); });
    connect(cmdMusic, &PictureButton::MouseDown, this,
            [this](int button) { RunHandler([this, button] { cmdMusic_MouseDown(button); }); });
    connect(StatusBar1, &StatusBar::PanelClick, this,
            [this](int button, int x, int) { RunHandler([this, button, x] { StatusBar1_PanelClick(button, x); }); });

    // Clicks on the table, the logo and the message labels hide the menu bar.
    const auto hideBar = [this] {
        RunHandler([this] {
            if (!picPanel->isHidden())
                PanelHide();
        });
    };
    connect(picTable, &PictureBox::MouseDown, this, hideBar);
    connect(imgLogo, &ImageBox::MouseDown, this, hideBar);
    connect(imgLogo, &ImageBox::Click, this, [this] { RunHandler([this] { imgLogo->hide(); }); });
    connect(imgIcon, &ImageBox::Click, this, [this] { RunHandler([this] { imgIcon->hide(); }); });
    for (QLabel* label : {static_cast<QLabel*>(lblMessage), static_cast<QLabel*>(lblTurn), lblScoring})
        label->installEventFilter(this);
    // The messages keep clear of the logo and of a received picture while they show.
    imgLogo->installEventFilter(this);
    imgIcon->installEventFilter(this);
}

bool FrmVorano::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == imgLogo || watched == imgIcon) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        FitTableMessages();
        return Form::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonPress)
        return Form::eventFilter(watched, event);
    if (watched == lblScoring) {
        RunHandler([this] { lblScoring->hide(); });
        return true;
    }
    if (watched == lblMessage || watched == lblTurn) {
        RunHandler([this] {
            if (!picPanel->isHidden())
                PanelHide();
        });
        return true;
    }
    return Form::eventFilter(watched, event);
}

void FrmVorano::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    RunHandler([this, at] { Form_MouseMove(at.x(), at.y()); });
}

void FrmVorano::mousePressEvent(QMouseEvent*)
{
    RunHandler([this] { Form_MouseDown(); });
}

void FrmVorano::CloseDropDown()
{
    if (!frmMenu.IsLoaded())
        return;
    frmMenu.Unload();
    gMenuOpen = 0;
}

void FrmVorano::PanelHide()
{
    picPanel->hide();
    CloseDropDown();
}

void FrmVorano::RevealMenuBar()
{
    if (gTutorialMode == -1) {
        MsgBox(QStringLiteral("Please don't use the Menus during the tutorial. Close the tutorial if you are "
                              "finished using it."),
               vbInformation, QStringLiteral("Tutorial On"));
        return;
    }
    PlayMenuSound(106);
    picPanel->raise();
    picPanel->show();
}

void FrmVorano::Form_MouseMove(int x, int y)
{
    // The top edge, away from its right end where the window's own buttons are.
    if (picPanel->isHidden() && y < 5 && x < ScreenWidthPx - 100)
        RevealMenuBar();
}

void FrmVorano::imgMenu_MouseMove()
{
    if (picPanel->isHidden())
        RevealMenuBar();
}

void FrmVorano::Form_MouseDown()
{
    if (gKeysArmed == 0)
        gKeysArmed = -1;
    CloseDropDown();
    if (!picPanel->isHidden())
        PanelHide();
}

void FrmVorano::picPanel_MouseMove(int x, int y)
{
    if (x < 10 || y < 23)
        CloseDropDown();
}

QRectF FrmVorano::FrameTwips() const
{
    const QRect frame = frameGeometry();
    return {PixelsToTwipsX(frame.x()), PixelsToTwipsY(frame.y()), PixelsToTwipsX(frame.width()),
            PixelsToTwipsY(frame.height())};
}

void FrmVorano::ShowDropDown(int menu, const std::function<QPointF(double widthTw, double heightTw)>& place,
                             double maxHeightTw)
{
    FrmMenu* dropDown = frmMenu.get();
    dropDown->LoadList(menu);
    dropDown->FitHeight(maxHeightTw);
    gMenuPicked = 0;
    gMenuOpen = -1;
    // Its size as it shows, whole pixels, so that it lines up with what it is placed beside.
    const QPointF at = place(PixelsToTwipsX(dropDown->width()), PixelsToTwipsY(dropDown->height()));
    dropDown->move(TwipsToPxX(at.x()), TwipsToPxY(at.y()));
    dropDown->Show();
    {
        const HandlerAtRest rest;
        WaitWhile([] { return gMenuOpen != 0; });
    }
    // A later opening makes a new window.
    frmMenu.Unload();
}

void FrmVorano::picPanel_MouseDown(int x, int y)
{
    if (gDealing == -1)
        return;
    const int region = MenuBarRegion(x, y);
    if (region < 0)
        return;
    if (region == 0) {
        CloseDropDown();
        return;
    }
    PlayMenuSound(107);
    CloseDropDown();
    if (region == kGameMenu && gNetGame != kNetOffline) {
        MsgBox(QStringLiteral("Use the Internet Menu during Internet games"), vbInformation,
               QStringLiteral("Verrano Online"));
        return;
    }
    if (region == kInternetMenu && gTurn > 1 && gNetGame == kNetOffline)
        return;

    // The window outlives this handler, whatever closes it during the wait.
    KeepAlive hold(this);
    const QRectF frame = FrameTwips();
    const int captionPx = geometry().top() - frameGeometry().top();
    ShowDropDown(region, [&](double, double) {
        return DropDownPlace(region, frame.left(), frame.top(), picPanel->height(), captionPx, gMenuStyle,
                             gLargeFonts);
    });
    if (IsUnloaded())
        return;
    if (gMenuPicked == -1)
        RunMenuCommand();
    gMenuNo = 0;
    gMenuItem = 0;
    // A close asked for meanwhile is carried out when this handler returns,
    // or, with an action (a deal, the computer's turn) running under this
    // click, when that action's handler returns (RunHandler).
}

void FrmVorano::cmdMusic_Click()
{
    if (gNoMediaPlayer == -1) {
        MsgBox(QStringLiteral("No sound output was found that can play music.") + kCrLf + kCrLf +
                   QStringLiteral("To hear the music, make sure that a sound server (PulseAudio or PipeWire) "
                                  "runs and has a sound device, then start Verrano again."),
               vbExclamation, QStringLiteral("Problem with the Sound Output"));
        return;
    }
    try {
        if (IsMusicPlaying())
            StopMusic();
    } catch (const RuntimeError&) {
    }
    gStopMusic = -1;
}

void FrmVorano::cmdMusic_MouseDown(int button)
{
    if (button != vbRightButton || gNoMediaPlayer != 0)
        return;
    PlayMenuSound(107);
    if (frmMenu.IsLoaded()) {
        CloseDropDown();
        return;
    }
    gMusicChoice = 0;
    gStopMusic = 0;
    KeepAlive hold(this);
    const QRectF frame = FrameTwips();
    // The button's top edge on the screen, wherever the window's frame puts it.
    const double buttonTopTw = PixelsToTwipsY(cmdMusic->mapToGlobal(QPoint(0, 0)).y());
    // A long play list scrolls in a menu that stays on the screen.
    const QScreen* shown = screen();
    const double screenTopTw = shown != nullptr ? PixelsToTwipsY(shown->availableGeometry().top()) : 0;
    ShowDropDown(
        kMusicMenu,
        [&](double widthTw, double heightTw) { return MusicMenuPlace(frame, buttonTopTw, widthTw, heightTw); },
        MusicMenuRoomTw(buttonTopTw, screenTopTw));
    if (IsUnloaded())
        return;
    if (gMusicChoice == 1 || gMusicChoice == 2) {
        // The play list plays on inside this handler while the game goes on.
        const HandlerAtRest rest;
        PlayAllSongs();
    }
}

void FrmVorano::StatusBar1_PanelClick(int button, int x)
{
    if (IsRunningTallyClick(button, PixelsToTwipsX(x)))
        HelpMenuCommand(6, 0);
}

void FrmVorano::Form_Resize()
{
    if (gNetGame != kNetOffline && frmChat.IsLoaded()) {
        if (isMinimized())
            frmChat->showMinimized();
        else
            frmChat->showNormal();
    }
    frmMenu.Unload();
    frmView.Unload();
    // The backgrounds are tiled again when the size has changed; a change of
    // state alone (shown, maximised at the size it has) leaves them as they are.
    if (size() != backgroundsSize_) {
        backgroundsSize_ = size();
        if (gTableBackground != 0 && gTableBackground != gBackgroundCount + 1)
            ApplyBackground(1, gTableBackground);
        if (gWindowBackground != 0 && gWindowBackground != gBackgroundCount + 1)
            ApplyBackground(2, gWindowBackground);
    }

    // Just above the status bar at the right, measured in twips from the
    // window's outer size as the frame lays it out.
    const QSize outer = frameGeometry().size();
    const double leftTw = PixelsToTwipsX(outer.width()) - PixelsToTwipsX(cmdMusic->width()) - 200;
    const double topTw = PixelsToTwipsY(outer.height()) -
                         (PixelsToTwipsY(StatusBar1->height()) + PixelsToTwipsY(cmdMusic->height()) + 600);
    cmdMusic->move(TwipsToPxX(leftTw), TwipsToPxY(topTw));

    if (gTutorialMode == -1 && frmTip.IsLoaded())
        frmTip->setVisible(!isMinimized());
    SizeStatusBar();
}

QString GameClockText(int64_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int64_t GameClockSeconds(const QString& text)
{
    // As the clock writes it (hours, minutes, seconds), or as the panel reads
    // before the clock first ticks, a time of hours and minutes ("00:00").
    static const QRegularExpression clock(QStringLiteral("^(\\d+):([0-5]\\d):([0-5]\\d)$"));
    static const QRegularExpression hoursMinutes(QStringLiteral("^(\\d{1,2}):([0-5]\\d)$"));
    const QString trimmed = text.trimmed();
    if (const QRegularExpressionMatch m = clock.match(trimmed); m.hasMatch()) {
        if (m.captured(1).size() > 9)
            return -1;
        return (m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong();
    }
    if (const QRegularExpressionMatch m = hoursMinutes.match(trimmed); m.hasMatch() && m.captured(1).toInt() < 24)
        return m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60;
    return -1;
}

void StartGameClock()
{
    gGameStart = Now();
    gMinimizedAt = QDateTime();
    frmVorano->Timer1->start();
}

void FrmVorano::Timer1_Timer()
{
    RunHandler([this] {
        try {
            gGameSeconds = static_cast<int32_t>(gGameStart.secsTo(Now()));
            StatusBar1->SetText(StatusBar1->Count(), GameClockText(gGameSeconds));
        } catch (const RuntimeError&) {
            // The clock's errors are ignored: it shows the time again a second later.
        }
    });
}

void FrmVorano::SizeStatusBar()
{
    if (!pixelScale_)
        return;
    if (!isMinimized()) {
        if (!gMinimizedAt.isValid())
            return;
        gGameStart = gGameStart.addMSecs(gMinimizedAt.msecsTo(Now()));
        // A round that ended while the window was minimised leaves the clock stopped.
        if (gRoundOver == 0)
            Timer1->start();
        gMinimizedAt = QDateTime();
    } else if (Timer1->isActive()) {
        gMinimizedAt = Now();
        Timer1->stop();
    } else {
        gMinimizedAt = QDateTime();
    }
}

void FrmVorano::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        RunHandler([this] { Form_Resize(); });
}

void FrmVorano::ShowStatusMsg(const QString& text)
{
    // The status texts start and break their lines with CR LF.
    StatusMsg->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    const int width = 420;
    StatusMsg->resize(width, StatusMsg->heightForWidth(width));
    StatusMsg->move(gTableLeft + 282 - width / 2, picTable->Top() + 24);
    StatusMsg->show();
    StatusMsg->raise();
}

void FrmVorano::cmdDeal_Click()
{
    // A close asked for during the deal is carried out when this handler returns.
    RunHandler([this] {
        cmdDeal->hide();
        if (gTutorialMode != -1 || !frmTip.IsLoaded()) {
            NewGame();
            return;
        }
        // The tutorial's game: always a new one, from its own deal.
        gGameOver = -1;
        gFirstPlayer = 0;
        frmTip->lblTipText->setText(frmTip->lblTipText->text() + kCrLf + kCrLf +
                                    QStringLiteral("After the deal is complete, click the Next button below to "
                                                   "continue."));
        imgTipUp->hide();
        NewGame();
        if (frmTip.IsLoaded()) {
            frmTip->cmdNextTip->show();
            frmTip->cmdNextTip->setEnabled(true);
        }
    });
}
