#include "ui/screens/instruction_box.h"

#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cstdlib>
#include <iterator>

#include "core/text.h"
#include "platform/fonts.h"
#include "platform/wait.h"
#include "resources/resources.h"
#include "ui/screens/lesson_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box_internal.h"
#include "ui/screens/key_preview.h"
#include "ui/screens/workspace_boxes.h"

// Keeps count of the box's own handlers on the stack (see handlerDepth_). A
// box closed for good while one of them runs is destroyed once the last has
// returned: a handler may process events (the game window's Help does), and
// the box must still be there when it comes back.
class HandlerScope {
public:
    explicit HandlerScope(InstructionBox* box) : box_(box) { ++box->handlerDepth_; }
    ~HandlerScope() {
        // Handlers nest: Enter runs FormKeyDown (depth 1), which calls PressBClick (depth 2). Only
        // the return to 0 may schedule the deletion. The guard comes first, as the box may already
        // have been destroyed some other way.
        if (box_ && --box_->handlerDepth_ == 0 && box_->deletePending_) box_->deleteLater();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QPointer<InstructionBox> box_;
};

namespace {

// Designed sizes, in pixels.
constexpr int DesignClientWidth = 632;
constexpr int DesignClientHeight = 125;
constexpr int MarginWidth = 8;
// Around the text, inside the text area.
constexpr int TextMargin = 1;

const QColor Navy(0, 0, 128);
const QColor Aqua(0, 255, 255);

QPointer<InstructionBox>* roleReferences(vx::Screens& s, int index) {
    // Keep this in the same order as RoleNames, since roleName() uses one index for both. The null
    // returned past the last entry is what ends the loops over the roles.
    QPointer<InstructionBox>* refs[] = {&s.InstructionBox, &s.HelpBox,  &s.InputBox,  &s.ItemInputBox,
                                     &s.TopicBox,       &s.DraftBox, &s.ResumeBox, &s.HowToUseBox};
    return index < int(std::size(refs)) ? refs[index] : nullptr;
}

const char* const RoleNames[] = {"InstructionBox", "HelpBox",  "InputBox",  "ItemInputBox",
                                 "TopicBox",       "DraftBox", "ResumeBox", "HowToUseBox"};

// The title strip's arrow: the course's picture, or one drawn here.
QPixmap stripArrow() {
    QPixmap p = vx::resourcePixmap(QStringLiteral("ARROW"), QSize(8, 8));
    if (!p.isNull()) return p;
    p = QPixmap(8, 8);
    p.fill(Aqua);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::blue);
    const QPointF tip[] = {{1, 0.5}, {7.5, 4}, {1, 7.5}};
    painter.drawPolygon(tip, 3);
    return p;
}

QPushButton* barButton(const char* text, const char* picture, int x, QWidget* bar) {
    auto* b = new QPushButton(QString::fromLatin1(text), bar);
    b->setGeometry(x, 8, 75, 25);
    b->setAutoDefault(false);
    const QIcon icon = vx::resourceIcon(QString::fromLatin1(picture));
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
    }
    return b;
}

}  // namespace

namespace vx {

// A box outside an MDI area is only raised.
void bringToFront(InstructionBox* box) {
    if (QMdiArea* area = box->mdiArea()) area->setActiveSubWindow(box);
    box->raise();
}

}  // namespace vx

// --- the box ----------------------------------------------------------------

InstructionBox::InstructionBox(vx::Session& session, QWidget* parent) : QMdiSubWindow(parent), session_(session) {
    client = new QWidget;
    client->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);

    Panel3 = new QFrame;
    Panel3->setFixedHeight(TitleStripHeight);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setAutoFillBackground(true);
    {
        QPalette p = Panel3->palette();
        p.setColor(QPalette::Window, Aqua);
        Panel3->setPalette(p);
    }
    Image1 = new QLabel(Panel3);
    Image1->setGeometry(3, 6, 8, 8);
    Image1->setPixmap(stripArrow());
    Label1 = new QLabel(Panel3);
    Label1->move(15, 2);
    Label1->setFont(vx::designFont("MS Serif", 13, false));
    {
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        Label1->setPalette(p);
    }
    Panel3->hide();
    column->addWidget(Panel3);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Panel2 = new QFrame;
    Panel2->setFixedWidth(MarginWidth);
    Panel4 = new QFrame;
    Panel4->setFixedWidth(MarginWidth);
    Memo = new InstructionText(client);
    Memo->setFrameStyle(QFrame::NoFrame);
    Memo->setReadOnly(true);
    Memo->setAcceptRichText(false);
    Memo->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo->setTabChangesFocus(true);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Memo->setMinimumSize(0, 0);
    Memo->document()->setDocumentMargin(TextMargin);
    Memo->viewport()->setCursor(Qt::ArrowCursor);
    Memo->installEventFilter(this);
    row->addWidget(Panel2);
    row->addWidget(Memo, 1);
    row->addWidget(Panel4);
    column->addLayout(row, 1);

    Panel1 = new QFrame;
    Panel1->setFixedHeight(ButtonBarHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    {
        // Button face grey, whatever the box colour.
        QPalette p = Panel1->palette();
        p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        Panel1->setPalette(p);
    }
    Panel1->setFont(vx::designFont("MS Sans Serif", 11, false));
    PressB = barButton("&OK", "BTNHAND", 8, Panel1);
    PressB->setDefault(true);
    PressB->setCursor(Qt::PointingHandCursor);
    DoneB = barButton("&Done", "BTNDONE", 88, Panel1);
    CancelB = barButton("&Cancel", "BTNCANCEL", 168, Panel1);
    // Shown and hidden explicitly, so that "OK hidden" is the button's own
    // state whether or not its bar or the box is on screen.
    PressB->show();
    DoneB->hide();
    CancelB->hide();
    connect(PressB, &QPushButton::clicked, this, [this] { PressBClick(); });
    connect(DoneB, &QPushButton::clicked, this, [this] { DoneBClick(); });
    connect(CancelB, &QPushButton::clicked, this, [this] { CancelBClick(); });
    column->addWidget(Panel1);

    setWidget(client);
    setBoxColor(Navy);
    setTextColor(Qt::white);
    setFontPoints(12);

    if (vx::LessonWindow* game = session_.screens.GameF) game->mdiArea()->addSubWindow(this);
    // Caption bar without system menu or close button.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSystemMenu(nullptr);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setDesignGeometry();

    keyPreview_ = new vx::KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
    FormCreate();
    show();
}

// Covers a box destroyed without passing through FormClose, for example along with its parent.
InstructionBox::~InstructionBox() { clearRoleReferences(); }

void InstructionBox::setDesignGeometry() {
    const QMargins m = contentsMargins();
    setGeometry(0, 0, DesignClientWidth + m.left() + m.right(), DesignClientHeight + m.top() + m.bottom());
}

bool PutBoxAside(InstructionBox* box) {
    if (!box) return false;
    const bool ownState = (box->windowState() & ~Qt::WindowActive) != Qt::WindowNoState;
    if (!box->Panel3->isHidden() || !box->Label1->text().isEmpty() || ownState || box->handlerDepth_ > 0 ||
        box->Memo->findChild<QSyntaxHighlighter*>()) {
        CloseBox(box);
        return false;
    }
    box->keepOnClose_ = true;
    box->CloseAllowed = true;
    box->close();
    box->keepOnClose_ = false;
    return true;
}

void RenewBox(InstructionBox* box) {
    // What the constructor leaves, where the box's use may have changed it.
    box->CloseAllowed = false;
    box->reply_ = InstructionBox::Reply::Closed;
    box->deletePending_ = false;
    box->memoEnterActive_ = true;
    InstructionText* memo = box->Memo;
    memo->setPlainText(QString());
    // A new text area's document has had its margin set, one step to undo.
    QTextDocument* doc = memo->document();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(QTextDocument().documentMargin());
    doc->setUndoRedoEnabled(true);
    doc->setDocumentMargin(TextMargin);
    memo->setReadOnly(true);
    memo->setMaxLength(0);
    memo->viewport()->setCursor(Qt::ArrowCursor);
    box->setBoxColor(Navy);
    box->setTextColor(Qt::white);
    box->setFontPoints(12);
    box->Panel1->show();
    for (QPushButton* b : {box->PressB, box->DoneB, box->CancelB}) b->setEnabled(true);
    box->PressB->show();
    box->DoneB->hide();
    box->CancelB->hide();
    box->setWindowTitle(QString());
    box->setDesignGeometry();
    // Closing the box closed its client area too.
    box->client->show();
    box->show();
}

void InstructionBox::FormCreate() { CloseAllowed = false; }

void InstructionBox::clearRoleReferences() {
    vx::Screens& s = session_.screens;
    for (int i = 0; QPointer<InstructionBox>* ref = roleReferences(s, i); ++i)
        if (ref->data() == this) *ref = nullptr;
}

const char* InstructionBox::roleName() const {
    vx::Screens& s = session_.screens;
    for (int i = 0; QPointer<InstructionBox>* ref = roleReferences(s, i); ++i)
        if (ref->data() == this) return RoleNames[i];
    return "";
}

// --- appearance -------------------------------------------------------------

void InstructionBox::setBoxColor(const QColor& color) {
    // The margins show the client's Window colour and the text area its own Base colour, so both
    // are set. Setting all three groups keeps the text area's colour when the box is inactive or
    // disabled.
    boxColor_ = color;
    QPalette p = client->palette();
    p.setColor(QPalette::Window, color);
    client->setPalette(p);
    QPalette m = Memo->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m.setColor(group, QPalette::Base, color);
    Memo->setPalette(m);
}

void InstructionBox::setTextColor(const QColor& color) {
    textColor_ = color;
    QPalette m = Memo->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m.setColor(group, QPalette::Text, color);
    // The selection stays visible when the text loses the focus.
    m.setColor(QPalette::Inactive, QPalette::Highlight, m.color(QPalette::Active, QPalette::Highlight));
    m.setColor(QPalette::Inactive, QPalette::HighlightedText,
               m.color(QPalette::Active, QPalette::HighlightedText));
    Memo->setPalette(m);
}

void InstructionBox::setFontPoints(int points) {
    fontPoints_ = points;
    // Changes the type only; the box keeps its height until layOutText runs again.
    const QFont f = vx::designFont("MS Sans Serif", vx::pointsToPixels(points), true);
    client->setFont(f);
    Memo->setFont(f);
}

int InstructionBox::charHeight() const {
    const QFont f = Memo->font();
    // Qt gives a pixel size of -1 for a font that was set in points, so that case is converted.
    return f.pixelSize() > 0 ? f.pixelSize() : vx::pointsToPixels(qRound(f.pointSizeF()));
}

// For characters 16 pixels high at 12 points the spare is 4 and the line step 20.
int InstructionBox::spare() const { return std::abs(charHeight() - fontPoints_); }

int InstructionBox::lineStep() const { return charHeight() + spare(); }

int InstructionBox::frameExtraHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom();
}

int InstructionBox::clientHeight() const { return height() - frameExtraHeight(); }

int InstructionBox::clientWidth() const {
    const QMargins m = contentsMargins();
    return width() - m.left() - m.right();
}

void InstructionBox::setClientHeight(int height) { resize(width(), height + frameExtraHeight()); }

// --- text -------------------------------------------------------------------

QStringList InstructionBox::displayLines() {
    if (QLayout* l = client->layout()) l->activate();
    QTextDocument* doc = Memo->document();
    // The width the text wraps at on screen; a box not on screen yet has
    // no laid-out viewport, so its width comes from the geometry.
    int width = Memo->viewport()->width();
    if (!Memo->isVisible()) {
        width = Memo->contentsRect().width();
        if (Memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            width -= Memo->verticalScrollBar()->sizeHint().width();
    }
    // Setting the width lays the whole text out again, even at the width it
    // has: the text is laid out at the width it shows at, and only once.
    if (doc->textWidth() != qreal(qMax(1, width))) doc->setTextWidth(qMax(1, width));
    doc->documentLayout()->documentSize();  // lays out every block

    return vx::documentLines(doc);
}

QStringList InstructionBox::textLines() const {
    QStringList lines;
    for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

void InstructionBox::layOutText() {
    const int lines = int(displayLines().size());
    // Three lines with a step of 20 and a spare of 4 need 64 pixels, plus the button bar unless it
    // is hidden. isHidden() reads the bar's own state, so the sum is also right for a box not yet
    // on screen.
    setClientHeight(lines * lineStep() + spare() + (Panel1->isHidden() ? 0 : ButtonBarHeight));
}

vx::Answer vx::answerOf(InstructionBox::Reply reply) {
    // Without a default label, compilers that check enum switches can report a Reply added later.
    switch (reply) {
    case InstructionBox::Reply::Done: return Answer::of(Answer::Done);
    case InstructionBox::Reply::Cancel: return Answer::of(Answer::Cancel);
    case InstructionBox::Reply::Ok:
    case InstructionBox::Reply::Closed: break;
    }
    return Answer::of(Answer::Ok);
}

// isVisible() would not do here: it is also false while the bar or the whole box is off screen.
bool InstructionBox::answered() const { return PressB->isHidden(); }

void InstructionBox::withdrawOk() {
    // Hidden before the signal, so that listeners already find answered() true. The box itself
    // stays open.
    PressB->hide();
    emit okWithdrawn();
}

// --- handlers ---------------------------------------------------------------

void InstructionBox::PressBClick() {
    HandlerScope scope(this);
    // The input box waits for the student's own words: a text the program
    // put there does not count until it has been changed.
    if (this == session_.screens.InputBox && !Memo->document()->isModified()) return;
    const QStringList lines = displayLines();
    if (lines.isEmpty() || lines.first().isEmpty()) return;
    // Blanks alone are no answer either (they would make an empty item).
    if (!Memo->isReadOnly() && GetInputText(this).empty()) return;
    reply_ = Reply::Ok;
    close();
}

void InstructionBox::DoneBClick() {
    HandlerScope scope(this);
    // The box may stay open after the close request; with Done hidden, neither Enter nor Escape
    // can press it again.
    DoneB->hide();
    reply_ = Reply::Done;
    close();
}

void InstructionBox::CancelBClick() {
    HandlerScope scope(this);
    // Cleared before the close announces the reply, so a listener finds no typed words.
    Memo->clear();
    reply_ = Reply::Cancel;
    close();
}

bool InstructionBox::FormKeyDown(QKeyEvent* event) {
    HandlerScope scope(this);
    if (vx::passKeyToGameWindow(session_.screens, event)) return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses a focused Done or Cancel, else the default button.
        // The text area never takes a line break.
        QWidget* focus = QApplication::focusWidget();
        if (focus == DoneB && DoneB->isVisible() && DoneB->isEnabled()) DoneBClick();
        else if (focus == CancelB && CancelB->isVisible() && CancelB->isEnabled()) CancelBClick();
        else if (PressB->isVisible() && PressB->isEnabled()) PressBClick();
        return true;
    }
    case Qt::Key_Escape:
        if (DoneB->isVisible() && DoneB->isEnabled()) {
            DoneBClick();
            return true;
        }
        if (CancelB->isVisible() && CancelB->isEnabled()) {
            CancelBClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void InstructionBox::MemoEnter() {
    if (vx::terminating()) return;
    // A read-only text never keeps the focus or a caret: Enter must reach OK.
    if (!Panel1->isHidden() && PressB->isVisible()) PressB->setFocus(Qt::OtherFocusReason);
    else client->setFocus(Qt::OtherFocusReason);
}

bool InstructionBox::eventFilter(QObject* watched, QEvent* event) {
    // An editable text keeps the focus so that the student can type. The event goes on to the base
    // class in either case.
    if (watched == Memo && event->type() == QEvent::FocusIn && memoEnterActive_ &&
        Memo->isReadOnly())
        MemoEnter();
    return QMdiSubWindow::eventFilter(watched, event);
}

void InstructionBox::closeEvent(QCloseEvent* event) { FormClose(event); }

void InstructionBox::FormClose(QCloseEvent* event) {
    bool destroy = CloseAllowed || vx::terminating();
    QPointer<InstructionBox> focusBack;
    const vx::Screens& screens = session_.screens;
    if (this == screens.HelpBox) {
        destroy = true;
        focusBack = screens.InputBox;
    } else if (this == screens.HowToUseBox) {
        destroy = true;
        focusBack = screens.ItemInputBox;
    } else if (this == screens.DraftBox || this == screens.TopicBox) {
        destroy = true;
    } else {
        // A box that waits for an answer is answered by closing it, and stays.
        PressB->hide();
    }
    const Reply reply = std::exchange(reply_, Reply::Closed);
    emit boxAnswered(reply);
    if (!destroy) {
        event->ignore();
        return;
    }
    clearRoleReferences();
    QMdiSubWindow::closeEvent(event);
    // Hidden first, so that the MDI area's own choice of the next active
    // window comes before the focus is handed back below.
    hide();
    if (keepOnClose_) return;
    if (handlerDepth_ > 0) deletePending_ = true;
    else deleteLater();
    if (focusBack && focusBack != this) {
        vx::bringToFront(focusBack);
        focusBack->Memo->setFocus(Qt::OtherFocusReason);
    }
}

// --- fixed border -----------------------------------------------------------
// The box has a fixed border: the student can move it by its caption bar but
// never resize it.

bool InstructionBox::onCaptionBar(const QPoint& pos) const {
    const QMargins m = contentsMargins();
    // The bottom margin serves as the border's thickness at the top too. With a top margin of 30
    // and the others 4, y from 4 to 29 is caption bar and 0 to 3 is border.
    return pos.y() >= m.bottom() && pos.y() < m.top() && pos.x() >= m.left() &&
           pos.x() < width() - m.right();
}

void InstructionBox::mousePressEvent(QMouseEvent* event) {
    if (!onCaptionBar(event->position().toPoint())) {
        // Accepted without reaching the base class, which would start a resize from a press on the
        // border.
        event->accept();
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void InstructionBox::mouseMoveEvent(QMouseEvent* event) {
    // Only moves without a button are held back, so a drag begun on the caption bar continues when
    // the pointer leaves it. Resetting the cursor removes any resize arrow.
    if (event->buttons() == Qt::NoButton && !onCaptionBar(event->position().toPoint())) {
        unsetCursor();
        event->accept();
        return;
    }
    QMdiSubWindow::mouseMoveEvent(event);
}
