#include "app/ValidatedEdit.h"

#include "app/ScopedFlag.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kSaturate = std::numeric_limits<qint64>::max() / 10 - 1;

// Reads the digits of `digits` as a number, saturating instead of overflowing.
qint64 readDigits(const QString &digits)
{
    qint64 v = 0;
    for (QChar c : digits) {
        if (v > kSaturate)
            return kSaturate;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Where the system's negative currency format puts its sign: true when in front.
bool currencySignInFront()
{
    const QString negative = QLocale::system().toCurrencyString(qlonglong(-1));
    const QString trimmed = negative.trimmed();
    return !(trimmed.endsWith(QLatin1Char('-')) || trimmed.endsWith(QChar(0x2212)));
}

bool currencyUsesBrackets()
{
    return QLocale::system().toCurrencyString(qlonglong(-1)).contains(QLatin1Char('('));
}

bool isMinus(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212);
}

} // namespace

ValidatedEdit::ValidatedEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lastCommit = format(0);
    setText(m_lastCommit);
    // Undo all the way back takes back the edits too (before the store routines hear of it).
    connect(this, &QLineEdit::textEdited, this,
            [this] { m_edited = m_undoing && !isUndoAvailable() ? m_editedAtHistoryStart : true; });
}

void ValidatedEdit::setKind(Kind kind)
{
    m_kind = kind;
    setValue(value());
}

void ValidatedEdit::setMaxValue(std::optional<qint64> max)
{
    m_max = max;
}

void ValidatedEdit::setMinValue(std::optional<qint64> min)
{
    m_min = min;
}

QString ValidatedEdit::format(qint64 value) const
{
    if (m_kind == Kind::Currency)
        return QLocale::system().toCurrencyString(qlonglong(value));
    return QString::number(value);
}

qint64 ValidatedEdit::clamp(qint64 v) const
{
    if (m_max && v > *m_max)
        v = *m_max;
    if (m_min && v < *m_min)
        v = *m_min;
    return v;
}

qint64 ValidatedEdit::parse(const QString &text) const
{
    if (m_kind == Kind::Currency) {
        // The whole amount: digits before the decimal separator; grouping and the
        // currency symbol are ignored.
        const QLocale locale = QLocale::system();
        const QString decimal = locale.decimalPoint();
        QString digits;
        bool negative = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (text.mid(i, decimal.size()) == decimal)
                break;
            if (c.isDigit())
                digits += QChar(QLatin1Char(char('0' + c.digitValue())));
            else if (isMinus(c) || c == QLatin1Char('('))
                negative = true;
        }
        const qint64 v = readDigits(digits);
        return negative ? -v : v;
    }
    // Integer kind: a sign counts only as the first character; every other
    // character that typing would not accept is dropped.
    QString digits;
    bool negative = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (i == 0 && c == QLatin1Char('-'))
            negative = true;
    }
    const qint64 v = readDigits(digits);
    return negative ? -v : v;
}

qint64 ValidatedEdit::value() const
{
    return clamp(parse(text()));
}

void ValidatedEdit::replaceText(const QString &text)
{
    m_editedAtHistoryStart = m_edited;
    setText(text);
}

void ValidatedEdit::showText(const QString &text)
{
    m_lastCommit = text;
    if (this->text() != text)
        replaceText(text);
}

void ValidatedEdit::undoAsUser()
{
    const ScopedFlag undoing(m_undoing);
    undo();
}

void ValidatedEdit::setValue(qint64 value)
{
    m_edited = false;
    m_editedAtCommit = false;
    m_setValue = value;
    const QString shown = format(clamp(value));
    m_lastCommit = shown;
    // A new value (mostly another record's) starts a new undo history, also when it
    // shows as the text already there: undo and redo never bring back text typed
    // before. Setting the same text again clears the history and notifies nothing.
    if (text() != shown || isUndoAvailable() || isRedoAvailable())
        replaceText(shown);
}

void ValidatedEdit::commit()
{
    if (m_commitsStopped)
        return;
    m_editedAtCommit = m_edited;
    showText(format(value()));
}

int ValidatedEdit::numberLength(const QString &text) const
{
    int length = 0;
    for (QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('+') || isMinus(c) || c == QLatin1Char('('))
            ++length;
    }
    return length;
}

bool ValidatedEdit::acceptsTyped(QChar c) const
{
    const QString current = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const QString rest = current.left(selStart) + current.mid(selStart + selLength);
    // Only the number counts against the limit: the currency symbol and the digit
    // grouping that the field shows are not typed.
    if (m_typedLength > 0 && numberLength(rest) + 1 > m_typedLength)
        return false;

    if (m_kind == Kind::Currency) {
        if (c.isDigit())
            return true;
        const QString decimal = QLocale::system().decimalPoint();
        if (decimal.size() == 1 && c == decimal.at(0))
            return !rest.contains(decimal);
        const bool isSign = c == QLatin1Char('-') || (currencyUsesBrackets() && c == QLatin1Char('('));
        if (!isSign || rest.contains(QLatin1Char('-')) || rest.contains(QLatin1Char('(')))
            return false;
        return currencySignInFront() ? selStart == 0 : selStart == rest.size();
    }

    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        const bool hasSign = rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'));
        return selStart == 0 && !hasSign;
    }
    return false;
}

void ValidatedEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Back to the committed text, and to whether the user had edited it then.
        m_edited = m_editedAtCommit;
        replaceText(m_lastCommit);
        selectAll();
        commit();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        if (!isReadOnly())
            undoAsUser();
        event->accept();
        return;
    }
    // Ctrl+V, Shift+Insert and the Paste key.
    if (event->matches(QKeySequence::Paste)) {
        pasteAndCommit();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && !acceptsTyped(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValidatedEdit::focusOutEvent(QFocusEvent *event)
{
    // A popup (the field's own menu) does not take the player out of the field.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
    QLineEdit::focusOutEvent(event);
}

void ValidatedEdit::typeEach(const QString &text)
{
    for (QChar c : text) {
        if (acceptsTyped(c)) {
            m_edited = true;
            insert(QString(c));
        }
    }
}

void ValidatedEdit::insertAsTyped(const QString &text)
{
    if (isReadOnly())
        return;
    typeEach(text);
    commit();
}

void ValidatedEdit::pasteAndCommit()
{
    insertAsTyped(QGuiApplication::clipboard()->text());
}

void ValidatedEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of the X11 clipboard.
    if (event->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            insertAsTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void ValidatedEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertAsTyped(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ValidatedEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text composed by an input method is typed text too.
    if (!event->commitString().isEmpty() && event->preeditString().isEmpty() && event->replacementLength() == 0) {
        typeEach(event->commitString());
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void ValidatedEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The field's own menu, so that its Paste goes through the typing rules as the
    // keys do (the standard menu pastes the clipboard as it is).
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const auto add = [menu](const char *name, const QString &text, QKeySequence::StandardKey key, bool enabled,
                            auto slot) {
        QAction *action = menu->addAction(text, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), [this] { undoAsUser(); });
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText(), [this] { cut(); });
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    add("edit-paste", tr("&Paste"), QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { pasteAndCommit(); });
    add("edit-delete", tr("Delete"), QKeySequence::Delete, editable && hasSelectedText(), [this] { del(); });
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        [this] { selectAll(); });
    menu->popup(event->globalPos());
}
