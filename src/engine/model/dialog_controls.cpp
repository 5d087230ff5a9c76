/*
 * Converts loosely typed input into the values of dialog controls and back. Each takeValue parses
 * first and assigns only on success, then emits changed, so a refused value leaves the control
 * untouched and silent. The base class judges missing values through the virtual value(), which
 * makes null the common sign of an empty control.
 */
#include "model/dialog_controls.h"

#include <cmath>
#include <optional>

namespace sestava {

namespace {

// Text typed on a command line or in a script, in the forms people use.
std::optional<bool> readBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == u"ano" || text == u"true" || text == u"1")
        return true;
    // Empty text, and so a null value, reads as false; an unknown word gives nullopt.
    if (text == u"ne" || text == u"false" || text == u"0" || text.isEmpty())
        return false;
    return std::nullopt;
}

std::optional<double> readNumber(const QVariant& value)
{
    bool ok = false;
    double number = 0.0;
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        // Spaces and no-break spaces go as digit grouping and a comma becomes the decimal point,
        // so "1 234,5" reads as 1234.5. Text with two separators, such as "1.234,5", becomes
        // "1.234.5" and is refused.
        text.remove(u' ').remove(QChar(0x00a0));
        text.replace(u',', u'.');
        number = text.toDouble(&ok);
    } else {
        number = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

bool DialogValueControl::lacksValue() const
{
    if (!required)
        return false;
    const QVariant v = value();
    // An unchecked toggle or the number 0 counts as a value; text of only spaces does not.
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QString DialogValueControl::displayName() const
{
    return description.isEmpty() ? name() : description;
}

bool DialogTextControl::takeValue(const QVariant& value)
{
    text = value.isNull() ? QString() : value.toString();
    // Writing the member directly does not fire the property's notify signal, so it is emitted by
    // hand.
    emit changed();
    return true;
}

DialogMemo::DialogMemo(QObject* parent) : DialogTextControl(parent)
{
    // Set in the body because an inherited member cannot appear in this constructor's initializer
    // list.
    height = 20.0;
}

bool DialogToggle::takeValue(const QVariant& value)
{
    const std::optional<bool> b = readBool(value);
    if (!b)
        return false;
    checked = *b;
    emit changed();
    return true;
}

std::vector<DialogChoice> DialogChoiceControl::parseItems(const QString& items)
{
    std::vector<DialogChoice> out;
    for (const QString& line : items.split(u'\n')) {
        const QString item = line.trimmed();
        if (item.isEmpty())
            continue;
        // Only the first "=" splits, so "a=b=c" gives key "a" and text "b=c".
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0)
            out.push_back({item, item});
        else
            out.push_back({item.left(eq).trimmed(), item.mid(eq + 1).trimmed()});
    }
    return out;
}

int DialogChoiceControl::chosenIndex() const
{
    if (key.isEmpty())
        return -1;
    // Keys are compared as text because `key` is text while a loaded key may be, say, the integer
    // 7.
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].key.toString() == key)
            return int(i);
    return -1;
}

QVariant DialogChoiceControl::value() const
{
    if (key.isEmpty())
        return {};
    const int index = chosenIndex();
    return index >= 0 ? m_choices[std::size_t(index)].key : QVariant(key);
}

bool DialogChoiceControl::takeValue(const QVariant& value)
{
    key = value.isNull() ? QString() : value.toString();
    emit changed();
    return true;
}

DialogListBox::DialogListBox(QObject* parent) : DialogChoiceControl(parent)
{
    height = 30.0;
}

bool DialogDateEdit::takeValue(const QVariant& value)
{
    QDate d;
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        d = value.toDate();
    else if (!value.isNull()) {
        const QString text = value.toString().trimmed();
        d = QDate::fromString(text, Qt::ISODate);
        // ISO is tried first, then day.month.year, so "5.3.2024" means 5 March.
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        // Null or blank input is no error: it leaves `d` invalid, which clears the date.
        if (!d.isValid() && !text.isEmpty())
            return false;
    }
    date = d;
    emit changed();
    return true;
}

QVariant DialogNumberEdit::value() const
{
    // llround rounds halves away from zero, so 2.5 gives 3; with decimals set, the number is
    // returned unrounded.
    if (decimals <= 0)
        return QVariant(qlonglong(std::llround(number)));
    return number;
}

bool DialogNumberEdit::takeValue(const QVariant& value)
{
    const std::optional<double> n = readNumber(value);
    // Out-of-range numbers are refused, not clamped; both limits themselves are allowed.
    if (!n || *n < minimum || *n > maximum)
        return false;
    number = *n;
    emit changed();
    return true;
}

} // namespace sestava
