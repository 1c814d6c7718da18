#include "saved/FundsDateEditor.h"

#include "app/Buttons.h"
#include "app/ChoiceViews.h"
#include "app/Form.h"
#include "app/ScopedFlag.h"
#include "app/ValidatedEdit.h"
#include "core/FieldTables.h"
#include "core/GameDate.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kDateFieldWidth = 32;

ValidatedEdit *makeDateField(QWidget *parent, const skel::FieldSpec &spec, int x)
{
    auto *field =
        makeNamed<ValidatedEdit>(parent, QString::fromLatin1(spec.control.data(), qsizetype(spec.control.size())));
    applyFieldLimits(field, spec);
    field->setGeometry(x, 20, kDateFieldWidth, 20);
    return field;
}

} // namespace

FundsDateEditor::FundsDateEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    auto *money = makeNamed<QGroupBox>(this, QStringLiteral("gb1"), QStringLiteral("Money"));
    money->setGeometry(0, 0, 178, 96);
    veFunds = FormColumn(money, QPoint(8, 20), 42, 118).number(QStringLiteral("veFunds"), QStringLiteral("Funds:"));
    veFunds->setKind(ValidatedEdit::Kind::Currency);
    applyFieldLimits(veFunds, skel::fields::funds::funds);

    auto *date = makeNamed<QGroupBox>(this, QStringLiteral("gb3"), QStringLiteral("Date and time"));
    date->setGeometry(182, 0, 292, 96);
    // The five fields stand over the words of the legend, in whatever font it is drawn.
    auto *legend = makeCaption(date, QStringLiteral("Month Weekday  Days    Hours      Min"), QRect(8, 44, 250, 14));
    legend->setWordWrap(false);
    const QList<int> centres = wordCentres(legend);
    const auto fieldX = [&](int word) { return legend->x() + centres.value(word) - kDateFieldWidth / 2; };
    veDateMonth = makeDateField(date, skel::fields::glob::month, fieldX(0));
    veDateWeekday = makeDateField(date, skel::fields::glob::weekday, fieldX(1));
    veDateDays = makeDateField(date, skel::fields::glob::day, fieldX(2));
    veDateHours = makeDateField(date, skel::fields::glob::hour, fieldX(3));
    veDateMin = makeDateField(date, skel::fields::glob::minute, fieldX(4));
    for (int word = 0; word < 4; ++word) {
        const int gapCentre = (fieldX(word) + kDateFieldWidth + fieldX(word + 1)) / 2;
        makeCaption(date, QStringLiteral("-"), QRect(gapCentre - 5, 23, 10, 14))->setAlignment(Qt::AlignCenter);
    }
    const char *const accessible[] = {"Month", "Weekday", "Day", "Hours", "Minutes"};
    // The game counts months from January and weekdays from Sunday, both from 0.
    const QString hints[] = {
        QStringLiteral("Month, counted from 0: 0 is %1, 11 is %2")
            .arg(QLatin1String(skel::MonthNames.front()), QLatin1String(skel::MonthNames.back())),
        QStringLiteral("Day of the week, counted from %1: 0 is %1, 6 is %2")
            .arg(QLatin1String(skel::WeekdayNames.front()), QLatin1String(skel::WeekdayNames.back())),
        QStringLiteral("Day of the month, 1 to 31"),
        QStringLiteral("Hour, 0 to 23"),
        QStringLiteral("Minute, 0 to 59"),
    };
    int i = 0;
    for (ValidatedEdit *field : {veDateMonth, veDateWeekday, veDateDays, veDateHours, veDateMin}) {
        field->setToolTip(hints[i]);
        field->setAccessibleDescription(hints[i]);
        field->setAccessibleName(QString::fromLatin1(accessible[i++]));
        connect(field, &QLineEdit::textChanged, this, &FundsDateEditor::SaveGameDateSave);
    }
    eDateYear = makeNamed<QLineEdit>(date, QStringLiteral("eDateYear"));
    showAsReadOnly(eDateYear);
    eDateYear->setGeometry(38, 64, 38, 20);
    eDateYear->setAlignment(Qt::AlignRight);
    eDateYear->setToolTip(QStringLiteral("The year, as the slot's saveinfo.dat holds it; the game's clock has none"));
    makeCaption(date, QStringLiteral("Year:"), QRect(8, 67, 30, 14), eDateYear);
    lDateText = makeNamed<QLabel>(date, QStringLiteral("lDateText"));
    lDateText->setGeometry(82, 60, 204, 30);
    lDateText->setWordWrap(true);
    lDateText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QToolButton *hint = makeHintButton(date, QStringLiteral("sbHintMiscDate"),
                                       QStringLiteral("Wrong combinations here can crash the game."));
    hint->move(262, 20);
    for (ValidatedEdit *field : {veDateMonth, veDateWeekday, veDateDays, veDateHours, veDateMin})
        addHintKey(hint, field);

    auto *difficulty = makeNamed<QGroupBox>(this, QStringLiteral("gb4"), QStringLiteral("Difficulty"));
    difficulty->setGeometry(478, 0, 141, 96);
    cbSaveGameDifficulty = makeNamed<ChoiceBox>(difficulty, QStringLiteral("cbSaveGameDifficulty"));
    cbSaveGameDifficulty->addItems(textsOf(skel::DifficultyChoices));
    cbSaveGameDifficulty->setCurrentIndex(-1);
    cbSaveGameDifficulty->setGeometry(8, 20, 125, 22);
    cbSaveGameDifficulty->setAccessibleName(QStringLiteral("Difficulty"));
    lDifficultyNote = makeNamed<QLabel>(difficulty, QStringLiteral("lDifficultyNote"),
                                        QStringLiteral("not stored by the DOS edition"));
    lDifficultyNote->setGeometry(8, 46, 125, 30);
    lDifficultyNote->setWordWrap(true);
    lDifficultyNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lDifficultyNote->hide();
}

void FundsDateEditor::showDateText()
{
    const skel::SlotPlaces &places = m_context.places;
    const std::optional<int> year = places.year ? std::optional<int>(*places.year) : std::nullopt;
    const skel::GameDateText date = skel::describeGameDate(m_context.slot.Glob, year);
    QString text = QString::fromStdString(date.text);
    QStringList problems;
    for (const std::string &problem : date.problems)
        problems << QString::fromStdString(problem);
    if (!problems.isEmpty())
        text += QStringLiteral(": ") + problems.join(QStringLiteral("; "));
    lDateText->setText(text);
    lDateText->setToolTip(text);
    setTextColour(lDateText, problems.isEmpty() ? QColor(Qt::black) : QColor(Qt::red));
    eDateYear->setText(year ? QString::number(*year) : QString());
}

void FundsDateEditor::showFunds(std::uint32_t stored)
{
    m_storedFunds = stored;
    // The game keeps the funds as a signed number: a save in debt shows its debt.
    veFunds->setValue(std::int32_t(stored));
}

void FundsDateEditor::showGlob()
{
    const skel::GlobRecord &glob = m_context.slot.Glob;
    const LoadingGuard loading(m_context.LoadingFlag);
    veDateMin->setValue(glob.minute());
    veDateHours->setValue(glob.hour());
    veDateDays->setValue(glob.day());
    veDateWeekday->setValue(glob.weekday());
    veDateMonth->setValue(glob.month());
    // A save of the DOS edition keeps no difficulty: there is nothing to show or choose.
    const bool hasDifficulty = m_context.slot.GlobLength == skel::GlobRecord::Size;
    cbSaveGameDifficulty->setCurrentIndex(hasDifficulty && glob.difficulty() <= 4 ? int(glob.difficulty()) : -1);
    cbSaveGameDifficulty->setEnabled(hasDifficulty);
    lDifficultyNote->setVisible(!hasDifficulty);
    showDateText();
}

void FundsDateEditor::SaveGameDateSave()
{
    if (m_context.LoadingFlag)
        return;
    skel::GlobRecord &glob = m_context.slot.Glob;
    glob.setMonth(veDateMonth->value());
    glob.setWeekday(veDateWeekday->value());
    glob.setDay(veDateDays->value());
    glob.setHour(veDateHours->value());
    glob.setMinute(veDateMin->value());
    showDateText();
}

void FundsDateEditor::storeForWrite(skel::SlotTables &tables) const
{
    // The funds the file holds go back unchanged while the player has not edited them.
    tables.Funds.setFunds(veFunds->isEdited() ? veFunds->value() : std::int64_t(m_storedFunds));
    // A stored difficulty the list cannot show stays as it is, and a save without one
    // gets none.
    if (cbSaveGameDifficulty->currentIndex() >= 0 && tables.GlobLength == skel::GlobRecord::Size)
        tables.Glob.setDifficulty(cbSaveGameDifficulty->currentIndex());
}
