#pragma once
// The integer edit field used for every number of the window. Typing accepts only
// what can make a number, and text that arrives any other way (paste by key, menu
// or middle button, a drop, an input method) goes through the same rules; the text
// is normalised (limits, no leading zeros) when the program sets it, on focus loss,
// on paste and on Escape; its value is read within the enforced limits at any
// moment, also while the user is typing.

#include <QLineEdit>

#include <optional>

class ValidatedEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Integer, Currency };

    explicit ValidatedEdit(QWidget *parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    void setMaxValue(std::optional<qint64> max);
    void setMinValue(std::optional<qint64> min);
    std::optional<qint64> maxValue() const { return m_max; }
    std::optional<qint64> minValue() const { return m_min; }
    // The most characters of a number (digits and a sign) the user can type; 0 for no
    // limit. The currency symbol and grouping do not count. The program may set longer texts.
    void setTypedLength(int length) { m_typedLength = length; }
    int typedLength() const { return m_typedLength; }

    // The value of the text within the enforced limits; unreadable text reads 0.
    qint64 value() const;
    // Shows `value` within the limits and forgets the undo history; nothing is sent
    // when the text stays the same.
    void setValue(qint64 value);
    // Normalises the text as a commit does; nothing once commits have stopped.
    void commit();
    // The window is going: the field commits nothing more, also when it loses the focus
    // while its window goes.
    void stopCommits() { m_commitsStopped = true; }

    // The text a value is shown as (limits not applied).
    QString format(qint64 value) const;

    // True once the user has changed the text since the program last set it; Escape
    // back to the committed text restores what it was at that commit, and undo back to
    // the start of the undo history what it was there. A store routine keeps a stored
    // value that the field cannot show until the user edits the field.
    bool isEdited() const { return m_edited; }
    // For a store routine that keeps a stored value the field cannot show: the value of
    // the text once the user has edited it, else exactly the value the program last
    // set, also one beyond the limits that the field shows cut to them.
    qint64 storedValue() const { return m_edited ? value() : m_setValue; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool acceptsTyped(QChar c) const;
    // Inserts `text` at the cursor as if typed character by character: what typing
    // refuses is dropped and the typed length is kept; then the field commits.
    void insertAsTyped(const QString &text);
    // Types each character of `text` that typing accepts, without a commit.
    void typeEach(const QString &text);
    qint64 parse(const QString &text) const;
    qint64 clamp(qint64 v) const;
    void showText(const QString &text);
    // Sets the text, which starts a new undo history.
    void replaceText(const QString &text);
    void undoAsUser();
    void pasteAndCommit();
    int numberLength(const QString &text) const;

    Kind m_kind = Kind::Integer;
    std::optional<qint64> m_max;
    std::optional<qint64> m_min;
    int m_typedLength = 0;
    QString m_lastCommit;
    bool m_edited = false;
    qint64 m_setValue = 0; // as the program set it, limits not applied
    bool m_editedAtCommit = false;
    bool m_editedAtHistoryStart = false;
    bool m_undoing = false;
    bool m_commitsStopped = false;
};
