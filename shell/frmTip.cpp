/*
 * Runs a tutorial over the game table from a script with one tip per line. Form_Load reads the
 * script through LoadTips, which steps to tip 1; from then on Next and Back both go through
 * StepTutorial, which changes mTipIndex, prepares the table and calls DisplayCurrentTip. There
 * ReadEnableInfo carries out the line's command and returns the text to show. mTipIndex counts
 * from 1, and one past the number of tips means the end has been reached. The window works without
 * a loaded table, and commands can outlast it, so both conditions are checked along the way.
 */
#include "shell/frmTip.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modRules.h"
#include "game/modStatus.h"
#include "game/modTableArt.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Keys.h"
#include "platform/Screen.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStringDecoder>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The design's window is 4065 x 4755 twips; its buttons end 4680 twips down,
// so the height is the inside's, and the width loses the frame.
constexpr int kFrameTw = 90;
constexpr int kMarginTw = 15;

QRect Twips(int left, int top, int width, int height)
{
    return {TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height)};
}

QFont Arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// The pictures are made for the button's present size, so this has to run after its last resize,
// as it does in Form_Load.
void SetButtonPictures(PictureButton* button, ButtonArt art)
{
    const int w = button->width();
    const int h = button->height();
    button->SetPictures(ButtonPicture(art, w, h), ButtonPicture(art, w, h, true),
                        ButtonPicture(art, w, h, false, true));
}

// What shows behind the first tip: the ten of diamonds and the two of spades,
// faint, with the game's name.
QPixmap WelcomePicture(int width, int height)
{
    QPixmap pix(width, height);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faint(236, 226, 200);
    const QColor ink(220, 196, 150);
    // Each card is drawn around the origin, from -40 to 40 across and -56 to 56 down, after the
    // painter has been moved to the card's centre and turned. Save and restore keep one card's
    // turn from carrying over to the next.
    auto card = [&](double cx, double cy, double angle, const QString& rank, const QString& suit, QColor colour) {
        p.save();
        p.translate(cx, cy);
        p.rotate(angle);
        const QRectF face(-40, -56, 80, 112);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(faint);
        p.drawRoundedRect(face, 7, 7);
        p.setPen(colour);
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        p.drawText(face.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, rank);
        font.setPixelSize(46);
        p.setFont(font);
        p.drawText(face, Qt::AlignCenter, suit);
        p.restore();
    };
    const double cx = width / 2.0;
    const double cy = height - 62.0;
    // Moving to the point, scaling and moving back keeps that point in place while everything
    // around it shrinks. The card centres, given as 28 to either side, therefore end up 22.4
    // pixels from the middle. The ten is drawn second and covers part of the two.
    p.translate(cx, cy);
    p.scale(0.8, 0.8);
    p.translate(-cx, -cy);
    card(cx - 28, cy, -12, QStringLiteral("2"), QString(QChar(0x2660)), QColor(200, 200, 200));
    card(cx + 28, cy, 12, QStringLiteral("10"), QString(QChar(0x2666)), QColor(240, 190, 190));
    return pix;
}

// Reads a number the way the script's numbers are read: blanks first, an
// optional sign, digits with an optional fraction.
double LeadingValue(const QString& chars)
{
    int i = 0;
    while (i < chars.size() && (chars[i] == QLatin1Char(' ') || chars[i] == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < chars.size() && (chars[i] == QLatin1Char('-') || chars[i] == QLatin1Char('+')))
        number += chars[i++];
    bool point = false;
    for (; i < chars.size(); ++i) {
        const QChar c = chars[i];
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    // A field that is empty or holds only a sign or a point fails to convert and counts as 0.
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// ---- The script ----------------------------------------------------------------

QStringList SplitTutorialScript(const QByteArray& bytes)
{
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder does its work when its result is assigned to the string, so hasError can be
        // asked only after this line. On an error the whole file is decoded again, not just the
        // bad bytes.
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            QStringDecoder ansi("windows-1252");
            text = ansi.decode(bytes);
        }
    }
    QStringList lines;
    QString line;
    bool open = false;   // a line has begun that no line end closed yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Skipping the LF of a CR LF pair keeps one line end from giving an extra empty line:
            // "a", CR LF, CR LF, "b" gives "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // Empty lines are kept and count as tips. StepTutorial and TutorialBackTo go by tip
            // numbers, so a blank line in the script shifts the tips after it.
            lines << line;
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines << line;
    return lines;
}

QString ExpandTipBreaks(const QString& tip)
{
    // The replacement works in place, so it is made on a copy and the stored tip keeps its "~".
    return QString(tip).replace(QLatin1Char('~'), kCrLf + kCrLf);
}

// Relies on the default rounding mode of nearbyint: "2.5" gives 2 and "3.5" gives 4. In the two
// characters ParseTip passes, a half fits only as ".5", which gives 0.
int ReadTipNumber(const QString& chars)
{
    // Halves go to the even number, as the program rounds.
    return static_cast<int>(std::nearbyint(LeadingValue(chars)));
}

TipCommand ParseTip(const QString& tip)
{
    TipCommand command;
    const qsizetype p = tip.indexOf(QLatin1Char('<'));
    // Without "<" the defaults of TipCommand stand: computerMove is true, the letters are empty
    // and the numbers 0.
    if (p < 0) {
        command.text = tip;
        return command;
    }
    // The characters at p + 2 and p + 6 are skipped whatever they are. "Go on.<P,03R,12" has p = 6
    // and gives the text "Go on.", P with 3 and R with 12. A command that ends early gives empty
    // letters and zeros, since mid past the end returns an empty string.
    command.computerMove = false;
    command.text = tip.left(p);
    command.l1 = tip.mid(p + 1, 1);
    command.n1 = ReadTipNumber(tip.mid(p + 3, 2));
    command.l2 = tip.mid(p + 5, 1);
    command.n2 = ReadTipNumber(tip.mid(p + 7, 2));
    return command;
}

// The numbers 1 to 4 open one box, and 5, 7, 9 and 10 a pair. Other numbers, among them 6, 8 and
// the 0 of a missing field, open the whole hand. ReadEnableInfo takes a result of four boxes as
// the whole hand.
std::vector<int> HandBoxesToPlay(int n1)
{
    switch (n1) {
    case 1:
    case 2:
    case 3:
    case 4:
        return {n1};
    case 5:
        return {1, 2};
    case 7:
        return {1, 4};
    case 9:
        return {2, 4};
    case 10:
        return {3, 4};
    default:
        return {1, 2, 3, 4};
    }
}

TutorialBackStep TutorialBackTo(int tip)
{
    using Table = TutorialBackStep::Table;
    // The two tips between the deal and the player's first move describe the
    // computer's opening move: they bring it back as the section from tip 6
    // does, whatever the player has played since.
    if (tip == 4 || tip == 5)
        return {tip, Table::RoundStart};
    // A section's first tip restores its position. No position is stored for
    // the tips after the section from tip 31 (the next one, restored by tip
    // 39, is the table after tip 38), so they go back with that section.
    static const struct {
        // Both ends of a section belong to it, and the sections do not overlap, so the order of
        // the rows does not matter.
        int first;
        int last;
        Table table;
    } sections[] = {
        {6, 10, Table::RoundStart}, {11, 13, Table::Clear}, {14, 17, Table::Keep},
        {18, 20, Table::Keep},      {21, 30, Table::Keep},  {31, 38, Table::Keep},
    };
    // With tip 17 on show StepTutorial passes 16, which lies in 14 to 17, so the step lands on 14
    // and not on 16. With tip 11 on show it passes 10 and lands on 6 with the round's start.
    for (const auto& s : sections)
        if (tip >= s.first && tip <= s.last)
            return {s.first, s.table};
    // Tips 1 to 3 and those from 39 on belong to no section and go back one at a time.
    return {tip, Table::Keep};
}

QString MissingScriptText()
{
    return QStringLiteral("That the ") + kTutorialScript + QStringLiteral(" file was not found? ") + kCrLf + kCrLf +
           QStringLiteral("Create a text file named ") + kTutorialScript +
           QStringLiteral(" using NotePad with 1 instruction per line. ") +
           QStringLiteral("Then place it in the same directory as the application. ");
}

// ---- The window ----------------------------------------------------------------

FrmTip::FrmTip() : Form(QStringLiteral("frmTip"))
{
    setWindowTitle(QStringLiteral("Verrano Tutorial"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(TwipsToPxX(4065 - kFrameTw), TwipsToPxY(4755 - kMarginTw));
    move(TwipsToPxX(2805), TwipsToPxY(2940));
    SetBackColor(0xC0C0C0);   // light grey

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"));
    Picture1->setGeometry(Twips(120, 45, 3735, 3930));
    Picture1->SetBackColor(0xFFFFFF);

    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    // The label is a child of Picture1, so the box's own offset of 120 and 45 is taken off the
    // position measured in the window.
    lblTipText->setGeometry(Twips(180 - 120, 135 - 45, 3360, 3615));
    lblTipText->setFont(Arial(9.75));
    lblTipText->setTextFormat(Qt::PlainText);   // "&" shows as it stands
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the picture in Picture1 show behind the text.
    lblTipText->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = lblTipText->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    lblTipText->setPalette(pal);

    cmdNextTip = new PictureButton(this, QStringLiteral("cmdNextTip"));
    cmdNextTip->setGeometry(Twips(2505, 4095, 1470, 585));
    cmdNextTip->setToolTip(QStringLiteral("Next"));
    cmdBack = new PictureButton(this, QStringLiteral("cmdBack"));
    cmdBack->setGeometry(Twips(1305, 4140, 1185, 495));
    cmdBack->setToolTip(QStringLiteral("Back"));
    // Tip 1 has nothing before it; StepTutorial shows Back at tip 2 and hides it again on the way
    // to tip 1.
    cmdBack->hide();
    // Drawn as Back and Next are.
    cmdOK = new PictureButton(this, QStringLiteral("cmdOK"));
    cmdOK->setText(QStringLiteral("Close Tutorial"));
    cmdOK->setGeometry(Twips(105, 4050, 1000, 630));
    // The window takes every key itself, as with key preview: the keys go to
    // the shortcut handler, Enter to the Next button.
    for (QWidget* button : {static_cast<QWidget*>(cmdNextTip), static_cast<QWidget*>(cmdBack),
                            static_cast<QWidget*>(cmdOK)})
        button->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    SetDefaultButton(cmdNextTip);

    connect(cmdNextTip, &QAbstractButton::clicked, this, [this] { RunHandler([this] { cmdNextTip_Click(); }); });
    connect(cmdBack, &QAbstractButton::clicked, this, [this] { RunHandler([this] { cmdBack_Click(); }); });
    connect(cmdOK, &QAbstractButton::clicked, this, [this] { RunHandler([this] { cmdOK_Click(); }); });
}

void FrmTip::Form_Load()
{
    // Set before LoadTips, because loading already steps to the first tip and carries out its
    // command.
    gTutorialMode = -1;
    // resizeEvent does nothing while these are 0. From here on it moves the children by the
    // difference from this size.
    mWidth = width();
    mHeight = height();

    if (!LoadTips(ProgramFolder() + QLatin1Char('/') + kTutorialScript))
        lblTipText->setText(MissingScriptText());

    // A width of 0 is left out, so the narrow layout is used only when a screen width has been
    // set.
    if (gScreenWidthTw != 0 && gScreenWidthTw <= 12000) {
        resize(TwipsToPxX(4200 - kFrameTw), TwipsToPxY(4545 - kMarginTw));
        Picture1->setGeometry(TwipsToPxX(10), Picture1->y(), TwipsToPxX(4020), Picture1->height());
        lblTipText->setGeometry(TwipsToPxX(25), lblTipText->y(), TwipsToPxX(3900), lblTipText->height());
        cmdNextTip->move(TwipsToPxX(2600), cmdNextTip->y());
    }
    if (gLargeFonts == -1) {
        // These sizes are in pixels, not twips. Next is placed from the window's right edge first,
        // because Back is then placed from Next.
        cmdBack->resize(79, 33);
        cmdNextTip->resize(98, 39);
        cmdNextTip->move(width() - cmdNextTip->width() - TwipsToPxX(200), cmdNextTip->y());
        cmdBack->move(cmdNextTip->x() - cmdBack->width(), cmdBack->y());
    } else {
        // The design's Next reaches the window's very edge: it ends where the
        // tip box ends, and Back keeps its place beside it.
        const int gap = cmdNextTip->x() - (cmdBack->x() + cmdBack->width());
        cmdNextTip->move(Picture1->x() + Picture1->width() - cmdNextTip->width(), cmdNextTip->y());
        cmdBack->move(cmdNextTip->x() - gap - cmdBack->width(), cmdBack->y());
    }
    SetButtonPictures(cmdNextTip, ButtonArt::Next);
    SetButtonPictures(cmdBack, ButtonArt::Back);
    SetButtonPictures(cmdOK, ButtonArt::CloseTutorial);

    // Held as a member until Form_QueryUnload releases it.
    mTopper = std::make_unique<Class1>();
    mTopper->OnTop(true);
    mTopper->TopForm(this);

    if (!frmVorano.IsLoaded())
        return;
    ClearTable();
    FrmVorano& w = *frmVorano;
    // One picture stands with its bottom on the top edge of cmdDone, the other hangs directly
    // below cmdDeal. Both are raised so that neighbouring widgets do not cover them.
    w.imgTip->move(w.cmdDone->x() + 10, w.cmdDone->y() - w.imgTip->height());
    w.imgTipUp->move(w.cmdDeal->x(), w.cmdDeal->y() + w.cmdDeal->height());
    w.imgTip->raise();
    w.imgTipUp->raise();
    if (gShowOpponentCards == -1)
        gShowOpponentCards = 0;
    ShowOpponentHand(gShowOpponentCards != 0);
}

bool FrmTip::LoadTips(const QString& sFile)
{
    // False also comes back for an empty name and for a file that exists but cannot be opened;
    // Form_Load then shows the missing-script text.
    if (sFile.isEmpty() || FileExists(sFile) == 0)
        return false;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    mTips = SplitTutorialScript(file.readAll());
    file.close();
    // The index is still 0 only on the first load, so this has to come before StepTutorial raises
    // it. An empty script still returns true: the index becomes 1, one past 0 tips, and
    // StepTutorial hides Next.
    if (mTipIndex == 0 && !mTips.isEmpty())
        Picture1->SetPicture(WelcomePicture(Picture1->width(), Picture1->height()));
    StepTutorial(false);
    return true;
}

void FrmTip::DisplayCurrentTip()
{
    if (mTips.isEmpty() || mTipIndex < 1 || mTipIndex > mTips.size())
        return;
    // The breaks are expanded before the command is parsed. Each "~" grows to four characters, so
    // one inside the command would push the places after it three further on.
    const QString tip = ExpandTipBreaks(mTips[mTipIndex - 1]);
    const QString text = ReadEnableInfo(tip);
    // The command may pause or play a turn, and the window can be unloaded by the time it returns.
    if (!IsUnloaded())
        lblTipText->setText(text);
}

QString FrmTip::ReadEnableInfo(const QString& TipString)
{
    // Stays at -1 for computer moves and for P and R tips as far as this method goes; only a plain
    // tip sets it back to 0 further down.
    gTutorialGo = -1;
    const TipCommand command = ParseTip(TipString);
    const bool table = frmVorano.IsLoaded();

    if (command.computerMove) {
        Pause(0.5F);
        // Only the computer's own turn in a round under way: the computer
        // never plays for the player, nor on an empty table.
        // The end of its turn lets the player go on; where it makes no move
        // (or its move ends the round) Next goes on at once.
        const bool moves = table && gTurn == 2 && gRoundOver == 0 && gClosing == 0;
        // The condition was read after the pause but before the turn, while gRoundOver is read
        // again afterwards, so a round that this very move ended also opens Next.
        if (moves)
            ComputerTurn();
        if (!IsUnloaded() && (!moves || gRoundOver != 0))
            cmdNextTip->setEnabled(true);
        return TipString;
    }

    // The hand is closed first, so boxes opened by an earlier tip do not stay open beside the ones
    // this tip names.
    if (table)
        EnableHand(false);
    if (command.l1 == QLatin1String("P") || command.l1 == QLatin1String("R")) {
        if (command.l1 == QLatin1String("P")) {
            if (table) {
                const std::vector<int> boxes = HandBoxesToPlay(command.n1);
                if (boxes.size() == 4)
                    EnableHand(true);
                else
                    for (int box : boxes)
                        EnableCardBox(frmVorano->picPlay, box);
            }
        } else {
            PlaySoundEffect(kEffectCapture);
        }
        if (command.l2 == QLatin1String("R") && table) {
            gSaveSlot = command.n2;
            RestoreGame(command.n2, kBackupChannel, kRestoreAsStored);
            EnableHand(false);
        }
        if (IsUnloaded())
            return command.text;
        // The order matters: on the player's turn Next is shut so that the move has to be made,
        // but a tip that asks for a stored position opens it again. In other cases Next stays as
        // the click handler left it, disabled.
        if (gTurn == 1)
            cmdNextTip->setEnabled(false);
        if (command.l2 == QLatin1String("R"))
            cmdNextTip->setEnabled(true);
        return command.text;
    }

    gTutorialGo = 0;
    Pause(0.5F);
    // At tip 3 StepTutorial shows the Deal button and shuts Next. Opening it here would let the
    // reader go on without dealing.
    if (!IsUnloaded() && mTipIndex != 3)
        cmdNextTip->setEnabled(true);
    return command.text;
}

void FrmTip::StepTutorial(bool goBack)
{
    const bool table = frmVorano.IsLoaded();
    if (!goBack) {
        // Takes the index from 0 to 1 on loading and can take it one past the last tip, which is
        // handled at the end of this method.
        ++mTipIndex;
    } else {
        if (table)
            frmVorano->imgTipUp->hide();
        if (mTipIndex <= 2)
            cmdBack->hide();
        // From past the last tip Next comes back with the last tip.
        cmdNextTip->show();
        // The lower limit of 1 keeps the index on a real tip. From past the end, with 45 tips and
        // the index at 46, this asks for 45 and shows the last tip again.
        const TutorialBackStep back = TutorialBackTo(std::max(1, mTipIndex - 1));
        mTipIndex = back.tip;
        if (back.table == TutorialBackStep::Table::RoundStart && table) {
            // The round's start comes back and the computer plays its
            // opening card again at once, as it did after the deal.
            gTutorialGo = -1;
            // Restoring can end with the window closed, so nothing more is touched before that has
            // been checked.
            RestoreGame(kRoundStartRecord, kBackupChannel, kRestoreAsStored);
            if (IsUnloaded())
                return;
            EnableHand(false);
        } else if (back.table == TutorialBackStep::Table::Clear && table) {
            ClearTable();
        }
    }

    // The first two tips are shown over an empty table without a Deal button, whichever way they
    // were reached.
    if (mTipIndex <= 2 && table) {
        frmVorano->cmdDeal->hide();
        ClearTable();
    }

    // Runs for steps in both directions. The case numbers are line numbers of the script, so
    // adding or removing a line there means changing them here, in the sections of TutorialBackTo
    // and in the test for tip 3 in ReadEnableInfo.
    switch (mTipIndex) {
    case 2:
        // An empty pixmap takes the welcome picture away before the second tip's text appears.
        Picture1->SetPicture(QPixmap());
        cmdBack->show();
        break;
    case 3:
        if (table) {
            ClearTable();
            frmVorano->cmdDeal->show();
            frmVorano->imgTipUp->show();
            frmVorano->imgTipUp->raise();
        }
        MoveBesideTable();
        cmdNextTip->setEnabled(false);
        break;
    case 5:
    case 13:
        if (table)
            ShowScoringRules();
        break;
    case 6:
    case 14:
        if (table)
            frmVorano->lblScoring->hide();
        break;
    default:
        break;
    }

    // No tip exists at this index, so the last text stays in the box and only Back and Close
    // remain to be used.
    if (mTipIndex == mTips.size() + 1) {
        cmdNextTip->hide();
        // The tutorial's game stops here: the table names nobody to move.
        if (table) {
            frmVorano->lblTurn->clear();
            frmVorano->ImgTurn1->hide();
            frmVorano->ImgTurn2->hide();
        }
    } else {
        DisplayCurrentTip();
    }
}

void FrmTip::MoveBesideTable()
{
    if (!frmVorano.IsLoaded())
        return;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, TwipsToPxX(gScreenWidthTw), height());
    // The width set in gScreenWidthTw goes before the one Qt reports, which serves when none is
    // set.
    const int screenWidth = gScreenWidthTw > 0 ? TwipsToPxX(gScreenWidthTw) : screen.width();
    const QRect main = frmVorano->frameGeometry();
    const int ownWidth = frameGeometry().width();
    // On a screen 1920 wide with a tip window of 270, the limit is 1650. A table ending at 1500
    // gets the window at 1500; one ending at 1800 gets it at 1650, overlapping the table. The
    // height on the screen is left alone.
    if (screenWidth - ownWidth > main.x() + main.width())
        move(main.x() + main.width(), y());
    else
        move(screenWidth - ownWidth, y());
}

void FrmTip::cmdNextTip_Click()
{
    // Shut before the step starts, so that a second click during a pause or the computer's turn
    // cannot skip a tip. The tip's command decides when it opens again.
    cmdNextTip->setEnabled(false);
    gTutorialGo = 0;
    StepTutorial(false);
}

void FrmTip::cmdBack_Click()
{
    // Going back shuts Next as well, because the tip it lands on carries out its command anew.
    cmdNextTip->setEnabled(false);
    gTutorialGo = 0;
    StepTutorial(true);
}

void FrmTip::cmdOK_Click()
{
    // The question comes only before the last tip. On the last tip, past it, or without a script,
    // where both values are 0, the window closes at once. Answering No leaves the tutorial as it
    // was.
    if (mTipIndex < mTips.size()) {
        if (MsgBox(QStringLiteral("Exit the tutorial?"), vbYesNo, QStringLiteral("Tutorial")) == vbNo)
            return;
        MsgBox(QStringLiteral("To start the Tutorial again, go to the Help Menu and select Tutorial."), vbOKOnly,
               QStringLiteral("Tutorial"));
    }
    if (frmVorano.IsLoaded())
        frmVorano->lblMessage->clear();
    Unload();
}

void FrmTip::Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/)
{
    // The tutorial's flags are put back before the table is touched, and also when no table is
    // loaded, so the rest of the program does not stay in tutorial mode.
    gTutorialGo = -1;
    gTutorialMode = 0;
    mTopper.reset();
    gGameOver = -1;
    gFirstPlayer = 0;
    if (!frmVorano.IsLoaded())
        return;
    FrmVorano& w = *frmVorano;
    // Tips close the hand and may leave it so, hence it is opened again here.
    EnableHand(true);
    w.imgTipUp->hide();
    w.imgTip->hide();
    ResetStatusBar();
    ClearTable();
    gMessage = QStringLiteral("Select NEW from the Game Menu to start a new game.");
    w.lblMessage->setText(gMessage);
    w.imgLogo->show();
}

void FrmTip::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    if (mWidth == 0 || mHeight == 0)
        return;
    const int dh = height() - mHeight;
    // When the label would shrink to nothing, the step is skipped and mHeight is kept, so the
    // difference carries over. With mHeight 300 and a label of 240, a height of 50 changes
    // nothing; growing to 200 then gives -100 and a label of 140.
    if (dh != 0 && lblTipText->height() + dh > 0) {
        Picture1->resize(Picture1->width(), Picture1->height() + dh);
        lblTipText->resize(lblTipText->width(), lblTipText->height() + dh);
        for (QWidget* button : {static_cast<QWidget*>(cmdNextTip), static_cast<QWidget*>(cmdBack),
                                static_cast<QWidget*>(cmdOK)})
            button->move(button->x(), button->y() + dh);
        mHeight = height();
    }
    const int dw = width() - mWidth;
    // Works as for the height, with the width of Close and Next together as the limit. Next and
    // Back follow the right edge while Close stays at the left.
    if (dw != 0 && width() > cmdOK->width() + cmdNextTip->width()) {
        Picture1->resize(Picture1->width() + dw, Picture1->height());
        lblTipText->resize(lblTipText->width() + dw, lblTipText->height());
        cmdNextTip->move(cmdNextTip->x() + dw, cmdNextTip->y());
        cmdBack->move(cmdBack->x() + dw, cmdBack->y());
        mWidth = width();
    }
}

void FrmTip::keyPressEvent(QKeyEvent* event)
{
    const int keyCode = KeyCodeOf(event->key());
    const int shift = ShiftState(event->modifiers());
    // Only a plain Enter presses Next; with Shift, Ctrl or Alt it goes to the shortcut handler
    // like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && shift == 0) {
        Form::keyPressEvent(event);   // the default button
        return;
    }
    RunHandler([keyCode, shift] { HandleShortcutKey(keyCode, shift); });
}
